/*
 * Looks up outfits and colours for characters from lists loaded with the asset. The three outfit
 * getters differ only in the list they pass to one shared picker, so index handling is the same
 * for them all. Randomness comes from the caller's generator, and this code keeps no state between
 * calls.
 */
#include "CharacterVisualSO.h"

#include <algorithm>

#include <fmt/core.h>

#include "platform/Debug.h"
#include "platform/Material.h"
#include "platform/Random.h"

namespace nw {

namespace {

CharacterVisual Pick(const std::vector<CharacterVisual>& list, int index, Random& random) {
    if (list.empty()) return {};
    const int last = static_cast<int>(list.size()) - 1;
    // Only -1 means a random draw; other values are clamped. In a list of 4, last is 3, so 9 gives
    // outfit 3, -2 gives outfit 0, and -1 draws from 0 to 3, the upper bound being exclusive.
    const int chosen = index == -1 ? random.Range(0, last + 1) : std::clamp(index, 0, last);
    return list[static_cast<std::size_t>(chosen)];
}

}  // namespace

CharacterVisual CharacterVisualSO::GetClientVisual(int index, Random& random) const {
    return Pick(clientVisuals, index, random);
}

CharacterVisual CharacterVisualSO::GetWorkerVisual(int index, Random& random) const {
    return Pick(workerVisuals, index, random);
}

CharacterVisual CharacterVisualSO::GetMafiaVisual(int index, Random& random) const {
    return Pick(mafiaVisuals, index, random);
}

std::shared_ptr<Material> CharacterVisualSO::GetRandomCharacterMaterial(Random& random) const {
    // Range needs at least one entry to return a usable index, so an empty list answers null and
    // the caller leaves the colour alone.
    if (characterMaterials.empty()) return nullptr;
    return characterMaterials[static_cast<std::size_t>(
        random.Range(0, static_cast<int>(characterMaterials.size())))];
}

void CharacterVisualSO::VisitFields(FieldVisitor& v) {
    v("characterMaterials", characterMaterials, {.maxLength = 64});
    v("clientVisuals", clientVisuals, {.maxLength = 256});
    v("workerVisuals", workerVisuals, {.maxLength = 256});
    v("mafiaVisuals", mafiaVisuals, {.maxLength = 256});
}

void CharacterVisualSO::OnLoaded() {
    // Said once here, at load, rather than at every dressing of every character.
    if (characterMaterials.empty())
        Debug::LogWarning(fmt::format(
            "CharacterVisualSO '{}' has no characterMaterials; characters keep the colours they were made "
            "with.",
            name));
}

}  // namespace nw
