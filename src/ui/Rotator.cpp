/*
 * Turns the object a little every frame, scaled by the frame time so that the speed does not
 * depend on the frame rate.
 */
#include "Rotator.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/Engine.h"
#include "platform/Transform.h"

namespace nw {

void Rotator::VisitFields(FieldVisitor& v) {
    v("direction", direction);
    v("speed", speed);
}

void Rotator::Update() {
    // With direction (0, 0, 1), speed 1 and a frame of 0.02 seconds, this is 2 degrees about z.
    const Vector3 degrees = direction * speed * GetEngine().Time().deltaTime * 100.0f;
    Transform& t = GetTransform();
    // The step is multiplied on the right to turn about the object's own axes; on the left it
    // would turn about the parent's.
    t.SetLocalRotation(t.LocalRotation() * Quaternion(glm::radians(degrees)));
}

}  // namespace nw
