/*
 * Draws a local x and z from the configured ranges and moves the object there, keeping the drawn
 * values and corners in its fields.
 */
#include "RandomSpawn.h"

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Transform.h"

namespace nw {

void RandomSpawn::VisitFields(FieldVisitor& v) {
    v("minX", minX);
    v("maxX", maxX);
    v("minZ", minZ);
    v("maxZ", maxZ);
}

void RandomSpawn::RandomSpawnPoints() {
    minValue = Vector3(minX, 0.0f, minZ);
    maxValue = Vector3(maxX, 0.0f, maxZ);
    Random& random = GetEngine().GetRandom();
    xAxis = random.Range(minX, maxX);
    zAxis = random.Range(minZ, maxZ);
    Transform& transform = GetTransform();
    // The height is kept as placed; only x and z are drawn.
    transform.SetLocalPosition(Vector3(xAxis, transform.LocalPosition().y, zAxis));
}

}  // namespace nw
