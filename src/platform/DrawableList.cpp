#include "DrawableList.h"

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

}  // namespace nw
