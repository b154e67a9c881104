/*
 * Dresses a character by switching its ready-made clothing pieces on and off and swapping shared
 * materials. An outfit holds one number per kind of piece, and each list of pieces is passed
 * through the same helper, which leaves at most one piece visible. Body and hair then take
 * materials drawn separately from the wardrobe, so their colours can differ.
 */
#include "Character.h"

#include "CharacterVisualSO.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Renderer.h"

namespace nw {

namespace {

/// Shows exactly piece `oneBased` - 1; 0, or a number past the list, hides them all.
MeshRenderer* ShowOnly(const std::vector<Ref<MeshRenderer>>& pieces, int oneBased) {
    // Stays null when nothing matches or the chosen entry is empty, so the caller has no piece to
    // colour.
    MeshRenderer* shown = nullptr;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        MeshRenderer* piece = pieces[i].Get();
        if (piece == nullptr) continue;
        // Outfits count from 1: a value of 2 shows index 1, while 0 gives -1, which no index
        // equals.
        const bool show = static_cast<int>(i) == oneBased - 1;
        GameObject& object = piece->GetGameObject();
        // Only pieces whose state differs are switched, so dressing in the same outfit again
        // causes no activations.
        if (object.ActiveSelf() != show) object.SetActive(show);
        if (show) shown = piece;
    }
    return shown;
}

}  // namespace

void Character::VisitFields(FieldVisitor& v) {
    v("bodyRenderer", bodyRenderer);
    v("hairObjects", hairObjects, {.maxLength = 64});
    v("hatObjects", hatObjects, {.maxLength = 64});
    v("glassesObjects", glassesObjects, {.maxLength = 64});
    v("shirtObjects", shirtObjects, {.maxLength = 64});
    v("apronObjects", apronObjects, {.maxLength = 64});
    v("beltObjects", beltObjects, {.maxLength = 64});
    v("pantsObjects", pantsObjects, {.maxLength = 64});
    v("shoesObjects", shoesObjects, {.maxLength = 64});
}

void Character::SetupVisual(const CharacterVisual& characterVisual, const CharacterVisualSO& wardrobe,
                            Random& random) {
    current_ = characterVisual;
    // Counts calls, so putting on an identical outfit also raises it.
    ++visualChanges;
    // Materials are shared, never copied: a crowd of workers stays a handful of materials to draw.
    if (MeshRenderer* body = bodyRenderer.Get()) {
        if (auto material = wardrobe.GetRandomCharacterMaterial(random)) body->SetSharedMaterial(material);
    }
    // Only the hair needs the returned renderer, because it is the one clothing list that is
    // recoloured; a bald outfit draws no second material from the random source.
    if (MeshRenderer* hair = ShowOnly(hairObjects, characterVisual.hairIndex)) {
        if (auto material = wardrobe.GetRandomCharacterMaterial(random)) hair->SetSharedMaterial(material);
    }
    ShowOnly(hatObjects, characterVisual.hatIndex);
    ShowOnly(glassesObjects, characterVisual.glassesIndex);
    ShowOnly(shirtObjects, characterVisual.shirtIndex);
    ShowOnly(apronObjects, characterVisual.apronIndex);
    ShowOnly(beltObjects, characterVisual.beltIndex);
    ShowOnly(pantsObjects, characterVisual.pantsIndex);
    ShowOnly(shoesObjects, characterVisual.shoesIndex);
}

}  // namespace nw
