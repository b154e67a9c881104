#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/Renderer.h"

namespace nw {

/// One face of a unit mesh; its outward normal is cross(b - a, c - a).
struct MeshTriangle {
    Vector3 a{0.0f};
    Vector3 b{0.0f};
    Vector3 c{0.0f};
};

/// The triangles of a primitive, fitting the unit cube centred on the origin, built once.
const std::vector<MeshTriangle>& UnitMesh(PrimitiveMesh mesh);

}  // namespace nw
