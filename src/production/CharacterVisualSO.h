#pragma once

#include <memory>
#include <vector>

#include "CharacterVisual.h"
#include "platform/Asset.h"

namespace nw {

class Material;
class Random;

/// The wardrobe: the outfits of clients, workers and special clients, and the colours that bodies
/// and hair are drawn from.
class CharacterVisualSO : public Asset {
    NW_ASSET(CharacterVisualSO)
public:
    std::vector<std::shared_ptr<Material>> characterMaterials;
    std::vector<CharacterVisual> clientVisuals;
    std::vector<CharacterVisual> workerVisuals;
    std::vector<CharacterVisual> mafiaVisuals;

    /// Outfit `index` of its list, clamped to the list; -1 draws one from `random`. An empty list gives
    /// an outfit of no pieces at all.
    CharacterVisual GetClientVisual(int index, Random& random) const;
    CharacterVisual GetWorkerVisual(int index, Random& random) const;
    CharacterVisual GetMafiaVisual(int index, Random& random) const;
    /// A colour drawn from `random`; null when there are none.
    std::shared_ptr<Material> GetRandomCharacterMaterial(Random& random) const;

    void VisitFields(FieldVisitor& v) override;
    void OnLoaded() override;
};

}  // namespace nw
