/*
 * Builds each primitive mesh and checks its geometry without a graphics device. One parameterised
 * test takes a shape with its expected half size, measures the bounds of the vertices, then walks
 * the index list three at a time and compares each triangle's winding with its vertex normals. The
 * plain test at the end fixes which way the quad faces.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include <glm/glm.hpp>

#include "engine/render/PrimitiveMeshes.h"

namespace {

struct Shape {
    engine::PrimitiveMesh mesh;
    const char* name;
    // Measured from the origin along each axis, so the capsule's 1.0 in y means a total height of
    // 2, and the quad's 0 in z means it is flat.
    glm::vec3 halfExtent;
    bool coarse = false;
};

// The case's own words name it in the test list.
void PrintTo(const Shape& f, std::ostream* os) {
    for (const char* c = f.name; *c; ++c) *os << (std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
}

class PrimitiveMeshTest : public testing::TestWithParam<Shape> {};

// Back-face culling and lighting both break when a triangle winds the wrong way or a normal points
// inwards; the sizes are what the colliders of the same names assume.
TEST_P(PrimitiveMeshTest, TrianglesFaceOutwardsAlongTheirNormalsAndTheShapeHasItsSize) {
    const Shape shape = GetParam();
    const engine::MeshData m = engine::buildPrimitiveMesh(shape.mesh, shape.coarse);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // The bounds start inside out so that the first vertex replaces both. With no vertices they
    // would stay that way and fail the size checks.
    glm::vec3 low(1e9f), high(-1e9f);
    for (const auto& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << shape.name;
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(low[i], -shape.halfExtent[i], 1e-4f) << shape.name << " axis " << i;
        EXPECT_NEAR(high[i], shape.halfExtent[i], 1e-4f) << shape.name << " axis " << i;
    }
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        ASSERT_LT(m.indices[t + 2], m.vertices.size());
        const auto& a = m.vertices[m.indices[t]];
        const auto& b = m.vertices[m.indices[t + 1]];
        const auto& c = m.vertices[m.indices[t + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle without area has no facing to compare, so this comes before the dot product.
        // The cross product's length is twice the area.
        ASSERT_GT(glm::length(face), 1e-7f) << shape.name << ": degenerate triangle " << t / 3;
        // The sum is left undivided because only the sign of the dot product matters.
        const glm::vec3 averageNormal = a.normal + b.normal + c.normal;
        EXPECT_GT(glm::dot(face, averageNormal), 0.0f)
            << shape.name << ": triangle " << t / 3 << " faces inwards";
    }
}

// The coarse variants expect the same sizes as the full ones, so a mesh with less detail still
// needs vertices at the extremes of each axis.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    testing::Values(Shape{engine::PrimitiveMesh::Cube, "cube", {0.5f, 0.5f, 0.5f}},
                    Shape{engine::PrimitiveMesh::Sphere, "sphere", {0.5f, 0.5f, 0.5f}},
                    Shape{engine::PrimitiveMesh::Capsule, "capsule", {0.5f, 1.0f, 0.5f}},
                    Shape{engine::PrimitiveMesh::Cylinder, "cylinder", {0.5f, 1.0f, 0.5f}},
                    Shape{engine::PrimitiveMesh::Quad, "quad", {0.5f, 0.5f, 0.0f}},
                    Shape{engine::PrimitiveMesh::Sphere, "coarseSphere", {0.5f, 0.5f, 0.5f}, true},
                    Shape{engine::PrimitiveMesh::Capsule, "coarseCapsule", {0.5f, 1.0f, 0.5f}, true},
                    Shape{engine::PrimitiveMesh::Cylinder, "coarseCylinder", {0.5f, 1.0f, 0.5f}, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(PrimitiveMeshTest, TheQuadFacesACameraThatLooksAlongPlusZ) {
    for (const auto& v : engine::buildPrimitiveMesh(engine::PrimitiveMesh::Quad).vertices)
        EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
}

}  // namespace
