/*
 * Keeps flat lists of what is to be drawn, with each item's position stored in the item's own
 * slot, where -1 means not listed. Renderers and particle systems leave by a swap with the last
 * entry, while canvases close the gap in order.
 */
#include "DrawableList.h"

#include "Canvas.h"
#include "ParticleSystem.h"
#include "Renderer.h"

namespace nw {

void DrawableList::Add(Renderer& renderer, int& slot) {
    Add(renderers_, &renderer, slot);
}
void DrawableList::Remove(Renderer& renderer, int& slot) {
    Remove(renderers_, &renderer, slot);
}
void DrawableList::Add(ParticleSystem& particles, int& slot) {
    Add(particles_, &particles, slot);
}
void DrawableList::Remove(ParticleSystem& particles, int& slot) {
    Remove(particles_, &particles, slot);
}

void DrawableList::Add(Canvas& canvas, int& slot) {
    Add(canvases_, &canvas, slot);
}
void DrawableList::Remove(Canvas& canvas, int& slot) {
    // Canvases keep their order (it breaks ties between overlays), so this one shifts the rest.
    if (slot < 0 || slot >= static_cast<int>(canvases_.size()) ||
        canvases_[static_cast<std::size_t>(slot)] != &canvas) {
        slot = -1;
        return;
    }
    canvases_.erase(canvases_.begin() + slot);
    // Removing slot 1 of four moves entries 2 and 3 to slots 1 and 2, so their stored slots must
    // follow.
    for (std::size_t i = static_cast<std::size_t>(slot); i < canvases_.size(); ++i)
        canvases_[i]->drawableSlot_ = static_cast<int>(i);
    slot = -1;
}

}  // namespace nw
