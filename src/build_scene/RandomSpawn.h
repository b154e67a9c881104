#pragma once

#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Math.h"

namespace nw {

/// A spawn point that moves to a random local place within its ranges before each new piece.
class RandomSpawn : public Component {
    NW_COMPONENT(RandomSpawn)
public:
    float minX = -0.9f;
    float maxX = 1.5f;
    float minZ = -0.3f;
    float maxZ = 1.3f;
    Vector3 minValue{0.0f};
    Vector3 maxValue{0.0f};
    float xAxis = 0.0f;
    float zAxis = 0.0f;

    void RandomSpawnPoints();

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
