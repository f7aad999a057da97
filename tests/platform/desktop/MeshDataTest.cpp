/*
 * Checks the generated primitive meshes on the CPU, without drawing them. One table lists every
 * mesh with its expected bounds, and each property test runs once per row: extent, winding and
 * unit normals. A separate test measures the area of widened low-sided cylinders against the
 * circle they replace. A new primitive or detail level gets the same checks by adding a row.
 */
#include "platform/desktop/MeshData.h"

#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace kf {
namespace {

struct Shape {
    std::string name;
    // Builds a fresh mesh on each call, so no test shares vertices with another.
    std::function<MeshData()> make;
    glm::vec3 min, max;
    bool convexAroundOrigin;  // every face looks away from the centre
};

// googletest finds this by its name and argument type and prints the row's name in failures
// instead of its raw bytes.
void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.name; }

class PrimitiveShapes : public testing::TestWithParam<Shape> {};

TEST_P(PrimitiveShapes, HasTheDocumentedBounds) {
    const MeshData m = GetParam().make();
    // Starting far outside in the wrong direction lets the first vertex replace both corners. The
    // bounds must be reached, not merely respected, so a mesh that is too small fails too.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(lo[axis], GetParam().min[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(hi[axis], GetParam().max[axis], 1e-4f) << "axis " << axis;
    }
}

// Back-face culling relies on the winding: a face turned the wrong way
// vanishes when seen from outside. No triangle is a sliver of no area (the
// poles' would cost every far unit their setup for nothing).
TEST_P(PrimitiveShapes, EveryTriangleWindsOutwardAlongItsNormals) {
    const MeshData m = GetParam().make();
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        // Asserted before the vertices are fetched, because a bad index would read past the array.
        for (int k = 0; k < 3; ++k) ASSERT_LT(m.indices[i + k], m.vertices.size());
        const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                         &c = m.vertices[m.indices[i + 2]];
        // The cross product points to the side from which a, b, c run counter-clockwise, and its
        // length is twice the triangle's area, so one vector serves both checks.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << i / 3 << " has no area";
        const glm::vec3 normal = a.normal + b.normal + c.normal;
        EXPECT_GT(glm::dot(face, normal), 0.0f) << "triangle " << i / 3;
        // Catches a mesh turned inside out as a whole, whose winding and normals would still agree
        // with each other. Flat shapes are exempt: their faces lie in a plane through the origin,
        // which makes this product zero.
        if (GetParam().convexAroundOrigin) {
            const glm::vec3 centre = (a.position + b.position + c.position) / 3.0f;
            EXPECT_GT(glm::dot(face, centre), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST_P(PrimitiveShapes, NormalsAreUnitLength) {
    // The loop's reference to the vertices member keeps the temporary mesh alive until the loop
    // ends.
    for (const MeshVertex& v : GetParam().make().vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveShapes,
    testing::Values(Shape{"cube", [] { return makeCube(); }, glm::vec3(-0.5f), glm::vec3(0.5f), true},
                    Shape{"sphere", [] { return makeSphere(); }, glm::vec3(-0.5f), glm::vec3(0.5f), true},
                    Shape{"cylinder", [] { return makeCylinder(); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                    Shape{"capsule", [] { return makeCapsule(); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                    Shape{"plane", [] { return makePlane(); }, {-5, 0, -5}, {5, 0, 5}, false},
                    Shape{"quad", [] { return makeQuad(); }, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
                    Shape{"cone", [] { return makeCone(); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                    Shape{"coarse_sphere", [] { return makeSphere(8, 6); }, glm::vec3(-0.5f), glm::vec3(0.5f), true},
                    Shape{"coarse_capsule", [] { return makeCapsule(8, 2); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                    Shape{"ring", [] { return makeRing(0.4f, 0.5f); }, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, false},
                    // Four sides widened by the square root of pi / 2 to cover the circle's area.
                    Shape{"tiny_capsule", [] { return widenedToCircle(makeCapsule(4, 1), 4); }, {-0.6267f, -1, -0.6267f}, {0.6267f, 1, 0.6267f}, true},
                    Shape{"tiny_sphere", [] { return widenedToCircle(makeSphere(4, 2), 4, true); }, glm::vec3(-0.6267f), glm::vec3(0.6267f), true}),
    [](const testing::TestParamInfo<Shape>& info) { return info.param.name; });

// Seen from above, a tiny cylinder's top covers what the round one's does.
TEST(TinyShapes, CoverAsMuchAsTheCircleTheyStandFor) {
    // A square inside a circle of radius 0.5 covers 0.5 of the circle's 0.785, so it has to grow
    // by the square root of their ratio, about 1.253. With six sides the factor is only about 1.1.
    for (int sides : {4, 5, 6}) {
        const MeshData m = widenedToCircle(makeCylinder(sides), sides);
        float top = 0.0f;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                            c = m.vertices[m.indices[i + 2]].position;
            const glm::vec3 n = glm::cross(b - a, c - a);
            // Keeps only upward triangles whose corners all lie at the top, y = 1, which leaves
            // out the sides and the bottom cap.
            if (n.y > 0.0f && a.y > 0.99f && b.y > 0.99f && c.y > 0.99f) top += 0.5f * glm::length(n);
        }
        EXPECT_NEAR(top, 3.14159265f * 0.25f, 1e-4f) << sides << " sides";
    }
}

}  // namespace
}  // namespace kf
