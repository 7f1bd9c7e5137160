#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Renderers.h"

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Triangles with outward normals; each triangle (a, b, c) has (b - a) x (c - a) pointing out.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

// The built-in shapes, sized like the colliders of the same name: a unit cube, a sphere of
// diameter 1, a capsule and a cylinder of radius 0.5 and height 2 along y, and a unit quad in the
// x-y plane facing -z (towards a camera that looks along +z). `coarse` round shapes have fewer
// triangles, for when they are a few pixels across.
MeshData buildPrimitiveMesh(PrimitiveMesh mesh, bool coarse = false);

}  // namespace engine
