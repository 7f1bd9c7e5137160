/*
 * Builds the vertex and index data of the basic shapes. Round shapes come from revolve(), which
 * turns a profile curve about the y axis; the cylinder adds two discs, and the cube and quad are
 * laid out directly. The helpers append to a MeshData and offset their indices by the vertices
 * already there, so parts can be joined in one mesh. Triangles wind counter-clockwise seen from
 * the side their normals face, and new shapes must keep to that.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Round shapes: round enough up close; the coarse ones serve drops a few pixels across, where
// the triangle count is what a frame costs.
struct Detail {
    int slices;
    // The capsule gives half of these to each end, so an even number keeps the total.
    int stacks;
};
constexpr Detail kFine{16, 10};
constexpr Detail kCoarse{12, 6};

// Corners go in order around the quad; the two triangles share the diagonal a-c.
void addQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A unit cube centred on the origin. Faces share no vertices, since each corner needs a different
// normal per face: 24 vertices and 36 indices.
MeshData cube() {
    MeshData m;
    struct Face {
        glm::vec3 normal, u, v;
    };
    // u x v = normal, so the corners below run counter-clockwise seen from outside.
    const Face faces[] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    for (const Face& f : faces) {
        const auto base = static_cast<uint32_t>(m.vertices.size());
        const glm::vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (glm::vec2 c : corners)
            m.vertices.push_back({0.5f * (f.normal + c.x * f.u + c.y * f.v), f.normal, (c + 1.0f) * 0.5f});
        addQuad(m, base, base + 1, base + 2, base + 3);
    }
    return m;
}

// A ring-by-ring surface of revolution about y: `profile(t)` gives (radius, height, normal in the
// r-y plane) for t from 0 (bottom) to 1 (top).
template <class Profile>
void revolve(MeshData& m, int slices, int rings, Profile profile, float vFrom, float vTo) {
    // Indices below count from here, so earlier parts of the mesh stay untouched.
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i <= rings; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rings);
        const auto [radius, y, normal] = profile(t);
        // Runs one past the last slice: the first and last columns share a position but have u = 0
        // and u = 1, so the texture closes without running backwards across the seam.
        for (int j = 0; j <= slices; ++j) {
            const float a = glm::two_pi<float>() * static_cast<float>(j) / slices;
            // Angle runs from +z towards +x, so rings wind counter-clockwise seen from above.
            const float s = std::sin(a), c = std::cos(a);
            m.vertices.push_back({{radius * s, y, radius * c},
                                  glm::normalize(glm::vec3(normal.x * s, normal.y, normal.x * c)),
                                  {static_cast<float>(j) / slices, vFrom + (vTo - vFrom) * t}});
        }
    }
    // Vertices in one ring, seam included; adding it to an index gives the vertex directly above.
    // With 16 slices that is 17.
    const uint32_t row = slices + 1;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < slices; ++j) {
            const uint32_t a = base + static_cast<uint32_t>(i) * row + static_cast<uint32_t>(j);
            // Degenerate triangles at the poles are dropped.
            const MeshVertex& lower = m.vertices[a];
            const MeshVertex& upper = m.vertices[a + row];
            // This triangle has its edge on the lower ring and the next one on the upper ring, so
            // each is skipped when that ring shrinks to a point. The fine sphere thus has 288
            // triangles instead of 320.
            if (glm::length(glm::vec2(lower.position.x, lower.position.z)) > 1e-6f)
                m.indices.insert(m.indices.end(), {a, a + 1, a + row + 1});
            if (glm::length(glm::vec2(upper.position.x, upper.position.z)) > 1e-6f)
                m.indices.insert(m.indices.end(), {a, a + row + 1, a + row});
        }
}

// revolve() unpacks this by position, so the field order matters. In normal, x points away from
// the axis and y points up.
struct Ring {
    float radius;
    float y;
    glm::vec2 normal;
};

// Diameter 1, centred on the origin. Equal steps of angle, not of height, keep the bands evenly
// wide.
MeshData sphere(Detail d) {
    MeshData m;
    revolve(
        m, d.slices, d.stacks,
        [](float t) {
            const float phi = glm::pi<float>() * (t - 0.5f);  // -90 to 90 degrees
            return Ring{0.5f * std::cos(phi), 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}};
        },
        0.0f, 1.0f);
    return m;
}

MeshData capsule(Detail d) {
    MeshData m;
    // Five rings for each end of the fine capsule, three for the coarse one.
    const int cap = d.stacks / 2;
    revolve(
        m, d.slices, cap,
        [](float t) {  // bottom half sphere
            const float phi = glm::half_pi<float>() * (t - 1.0f);
            return Ring{0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}};
        },
        0.0f, 0.25f);
    revolve(
        m, d.slices, 1,
        [](float t) {
            // The straight part runs from y = -0.5 to 0.5, so the whole capsule is 2 high. Its
            // horizontal normals match those of the half spheres where they meet, which keeps the
            // shading smooth across the joins.
            return Ring{0.5f, -0.5f + t, {1.0f, 0.0f}};
        },
        0.25f, 0.75f);
    revolve(
        m, d.slices, cap,
        [](float t) {  // top half sphere
            const float phi = glm::half_pi<float>() * t;
            return Ring{0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}};
        },
        0.75f, 1.0f);
    return m;
}

// A flat cap of radius 0.5: a centre vertex and a rim whose first point is repeated at the end, so
// the fan below needs no wrap-around.
void disc(MeshData& m, int slices, float y, bool up) {
    const auto centre = static_cast<uint32_t>(m.vertices.size());
    const glm::vec3 normal(0, up ? 1.0f : -1.0f, 0);
    m.vertices.push_back({{0, y, 0}, normal, {0.5f, 0.5f}});
    for (int j = 0; j <= slices; ++j) {
        const float a = glm::two_pi<float>() * static_cast<float>(j) / slices;
        const float s = std::sin(a), c = std::cos(a);
        m.vertices.push_back({{0.5f * s, y, 0.5f * c}, normal, {0.5f + 0.5f * s, 0.5f + 0.5f * c}});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(slices); ++j) {
        const uint32_t a = centre + 1 + j, b = a + 1;
        // The rim runs counter-clockwise seen from above, so the downward cap swaps two corners to
        // face outwards.
        if (up) m.indices.insert(m.indices.end(), {centre, a, b});
        else m.indices.insert(m.indices.end(), {centre, b, a});
    }
}

MeshData cylinder(Detail d) {
    MeshData m;
    revolve(
        m, d.slices, 1,
        [](float t) {
            return Ring{0.5f, -1.0f + 2.0f * t, {1.0f, 0.0f}};
        },
        0.0f, 1.0f);
    // The caps have their own rim vertices with vertical normals, which keeps the edge to the side
    // sharp. The cylinder is 2 high.
    disc(m, d.slices, 1.0f, true);
    disc(m, d.slices, -1.0f, false);
    return m;
}

MeshData quad() {
    MeshData m;
    // Faces -z, towards a camera that looks along +z; the corner order matches that side.
    const glm::vec3 normal(0, 0, -1);
    m.vertices = {{{-0.5f, -0.5f, 0}, normal, {0, 0}},
                  {{-0.5f, 0.5f, 0}, normal, {0, 1}},
                  {{0.5f, 0.5f, 0}, normal, {1, 1}},
                  {{0.5f, -0.5f, 0}, normal, {1, 0}}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

}  // namespace

// The coarse flag changes only the round shapes.
MeshData buildPrimitiveMesh(PrimitiveMesh mesh, bool coarse) {
    const Detail d = coarse ? kCoarse : kFine;
    switch (mesh) {
        case PrimitiveMesh::Cube: return cube();
        case PrimitiveMesh::Sphere: return sphere(d);
        case PrimitiveMesh::Capsule: return capsule(d);
        case PrimitiveMesh::Cylinder: return cylinder(d);
        case PrimitiveMesh::Quad: return quad();
    }
    // Reached only by a value outside the listed shapes, which gets a cube.
    return cube();
}

}  // namespace engine
