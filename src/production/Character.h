#pragma once

#include <vector>

#include "CharacterVisual.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace nw {

class CharacterVisualSO;
class MeshRenderer;
class Random;

/// The kinds of look a character can be given.
enum class CharacterKind { Client, Worker, Mafia };

/// A character's body and its clothing pieces, one list per kind of piece; an outfit shows at most
/// one piece of each kind and gives body and hair colours of their own.
class Character : public Component {
    NW_COMPONENT(Character)
public:
    Ref<MeshRenderer> bodyRenderer;
    std::vector<Ref<MeshRenderer>> hairObjects;
    std::vector<Ref<MeshRenderer>> hatObjects;
    std::vector<Ref<MeshRenderer>> glassesObjects;
    std::vector<Ref<MeshRenderer>> shirtObjects;
    std::vector<Ref<MeshRenderer>> apronObjects;
    std::vector<Ref<MeshRenderer>> beltObjects;
    std::vector<Ref<MeshRenderer>> pantsObjects;
    std::vector<Ref<MeshRenderer>> shoesObjects;

    /// Dresses the character in `characterVisual`, body and hair coloured from `wardrobe`'s
    /// materials drawn with `random`; without materials the colours stay as they are.
    void SetupVisual(const CharacterVisual& characterVisual, const CharacterVisualSO& wardrobe,
                     Random& random);

    /// The outfit worn since the last dressing.
    const CharacterVisual& CurrentVisual() const { return current_; }
    /// The kind of the last dressing and how many there were, for the chain's checks.
    CharacterKind lastKind = CharacterKind::Client;
    int visualChanges = 0;

    void VisitFields(FieldVisitor& v) override;

private:
    CharacterVisual current_;
};

}  // namespace nw
