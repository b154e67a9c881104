/*
 * Picks one garment at random each time the component is enabled. Every listed garment is set on
 * or off, so the previous choice does not stay visible.
 */
#include "IroningClothes.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace nw {

void IroningClothes::VisitFields(FieldVisitor& v) {
    v("clothesArray", clothesArray, {.maxLength = 64});
}

void IroningClothes::OnEnable() {
    if (clothesArray.empty()) return;
    const int chosen = GetEngine().GetRandom().Range(0, static_cast<int>(clothesArray.size()));
    for (std::size_t i = 0; i < clothesArray.size(); ++i) {
        if (GameObject* garment = clothesArray[i].Get()) garment->SetActive(static_cast<int>(i) == chosen);
    }
}

}  // namespace nw
