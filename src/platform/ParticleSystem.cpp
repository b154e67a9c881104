/*
 * Enters the particle system in the engine's DrawableList on enable and takes it out on disable,
 * if that list exists.
 */
#include "ParticleSystem.h"

#include "DrawableList.h"
#include "Engine.h"

namespace nw {

void ParticleSystem::OnEnable() {
    GetEngine().System<DrawableList>().Add(*this, drawableSlot_);
}

void ParticleSystem::OnDisable() {
    if (DrawableList* list = GetEngine().FindSystem<DrawableList>()) list->Remove(*this, drawableSlot_);
}

}  // namespace nw
