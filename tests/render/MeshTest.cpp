#include "platform/render/Mesh.h"
#include "platform/render/AnimationCurve.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rr {
namespace {

// Every triangle winds counter-clockwise seen from the side its normals face, so back-face
// culling never eats a visible face.
void expectOutwardWinding(const Mesh& m, const char* what) {
    // Comes first because the loop reads positions and normals through the indices without
    // checking them. A failure here leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(m.valid()) << what;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3 a = m.positions[m.indices[i]];
        const glm::vec3 b = m.positions[m.indices[i + 1]];
        const glm::vec3 c = m.positions[m.indices[i + 2]];
        // The cross product points to the side from which a, b, c run counter-clockwise. The
        // normals are summed without dividing, since only the sign of the dot product counts.
        const glm::vec3 face = glm::cross(b - a, c - a);
        const glm::vec3 n =
            m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
        EXPECT_GT(glm::dot(face, n), 0.0f) << what << " triangle " << i / 3;
    }
}

TEST(Mesh, ShapesAreClosedAndWoundOutward) {
    expectOutwardWinding(Mesh::box({2, 1, 4}), "box");
    expectOutwardWinding(Mesh::wedge({2, 1, 4}), "wedge");
    expectOutwardWinding(Mesh::cylinder(0.5f, 0.3f, 12), "cylinder");
    expectOutwardWinding(Mesh::plane(10, 20), "plane");
    const Mesh box = Mesh::box({2, 1, 4});
    // Sizes are full extents centred on the origin, so a length of 4 runs from -2 to 2.
    EXPECT_EQ(box.boundsMin(), glm::vec3(-1, -0.5f, -2));
    EXPECT_EQ(box.boundsMax(), glm::vec3(1, 0.5f, 2));
}

// A grid is the plane cut into cells: the same extent, facing, winding and texture coordinates
// (world units from the same corner), with its corners shared.
TEST(Mesh, AGridIsThePlaneInCells) {
    const Mesh plane = Mesh::plane(80, 80);
    const Mesh grid = Mesh::grid(80, 4);
    expectOutwardWinding(grid, "grid");
    EXPECT_EQ(grid.positions.size(), 21u * 21u);
    EXPECT_EQ(grid.indices.size(), 20u * 20u * 6u);
    EXPECT_EQ(grid.boundsMin(), plane.boundsMin());
    EXPECT_EQ(grid.boundsMax(), plane.boundsMax());
    // The plane's texture coordinates, as a function of the position, at its four corners.
    auto uvOnPlane = [&](const glm::vec3& p) {
        for (std::size_t i = 0; i < plane.positions.size(); ++i)
            if (plane.positions[i] == p)
                return plane.uvs[i];
        return glm::vec2(-1.0f);
    };
    for (std::size_t i = 0; i < grid.positions.size(); ++i) {
        const glm::vec3& p = grid.positions[i];
        EXPECT_EQ(grid.normals[i], glm::vec3(0, 1, 0));
        EXPECT_EQ(grid.uvs[i], glm::vec2(p.x + 40.0f, 40.0f - p.z)) << "vertex " << i;
        if (std::abs(p.x) == 40.0f && std::abs(p.z) == 40.0f) {
            EXPECT_EQ(grid.uvs[i], uvOnPlane(p)) << "corner " << i;
        }
    }
    // A cell wider than the plane leaves one cell; a cell of nothing does not ask for endless
    // cells.
    EXPECT_EQ(Mesh::grid(10, 50).indices.size(), 6u);
    const Mesh fine = Mesh::grid(10, 0);
    EXPECT_TRUE(fine.valid());
    EXPECT_LE(fine.positions.size(), 257u * 257u);
}

// Every face of a shape round an axis or a centre points away from it.
void expectFacingOut(const Mesh& m, const glm::vec3& centre, const glm::vec3& axis,
                     const char* what) {
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        glm::vec3 away = m.positions[i] - centre;
        away -= axis * glm::dot(away, axis);
        if (glm::length(away) > 1e-3f) {
            EXPECT_GT(glm::dot(m.normals[i], away), -1e-4f) << what << " vertex " << i;
        }
    }
}

TEST(Mesh, LoftsAndLathesAreWoundOutward) {
    // A bevelled section, narrowing to a point at the far end: the band there is triangles.
    const auto ring = [](float z, float s) {
        return std::vector<glm::vec3>{{-s, -s * 0.6f, z}, {s, -s * 0.6f, z}, {s * 1.2f, 0, z},
                                      {s, s * 0.6f, z},   {-s, s * 0.6f, z}, {-s * 1.2f, 0, z}};
    };
    const Mesh body =
        Mesh::loft({ring(-2, 1), ring(0, 1.1f), ring(1.5f, 0.7f), ring(2, 0)}, true, true);
    expectOutwardWinding(body, "loft");
    expectFacingOut(body, glm::vec3(0.0f), glm::vec3(0, 0, 1), "loft");
    EXPECT_FLOAT_EQ(body.boundsMin().z, -2.0f);
    EXPECT_FLOAT_EQ(body.boundsMax().x, 1.32f);
    // The caps close it: its faces, weighted by area, sum to nothing.
    glm::vec3 sum(0.0f);
    for (std::size_t i = 0; i < body.indices.size(); i += 3) {
        const glm::vec3 a = body.positions[body.indices[i]];
        sum += glm::cross(body.positions[body.indices[i + 1]] - a,
                          body.positions[body.indices[i + 2]] - a);
    }
    EXPECT_LT(glm::length(sum), 1e-4f);

    // A tyre's outline, and the same over a part turn (an arch).
    const std::vector<glm::vec2> tyre{
        {0.2f, -0.1f}, {0.3f, -0.1f}, {0.33f, 0.0f}, {0.3f, 0.1f}, {0.2f, 0.1f}};
    const Mesh wheel = Mesh::lathe(tyre, 16);
    expectOutwardWinding(wheel, "lathe");
    EXPECT_NEAR(wheel.boundsMax().x, 0.33f, 1e-5f);
    EXPECT_NEAR(wheel.boundsMin().z, -0.33f, 0.01f);
    const Mesh arch = Mesh::lathe(tyre, 6, -1.0f, 1.0f);
    expectOutwardWinding(arch, "arch");
    EXPECT_GT(arch.boundsMin().x, 0.1f) << "only the part turn";
    EXPECT_TRUE(Mesh::loft({ring(0, 1)}, true, true).positions.empty()) << "one ring is no skin";
}

TEST(Mesh, AppendMovesThePieceAndKeepsIndicesInRange) {
    Mesh track = Mesh::box({1, 1, 1});
    track.append(Mesh::wedge({1, 1, 1}), glm::translate(glm::mat4(1.0f), {0, 0, 10}));
    track.append(Mesh::box({1, 1, 1}), glm::translate(glm::mat4(1.0f), {0, 0, 20}), true);
    EXPECT_TRUE(track.valid());
    // The first box and the wedge have a submesh each. The last append passes true and adds none,
    // so three pieces make two.
    EXPECT_EQ(track.submeshes.size(), 2u);
    EXPECT_FLOAT_EQ(track.boundsMax().z, 20.5f);
    expectOutwardWinding(track, "merged");
}

TEST(AnimationCurve, EvaluatesBetweenKeysAndHoldsItsEnds) {
    const AnimationCurve line = AnimationCurve::linear(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(line.evaluate(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(line.evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(line.evaluate(1.5f), 1.0f);
    const AnimationCurve pulse({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    EXPECT_FLOAT_EQ(pulse.evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(pulse.evaluate(0.25f), 0.5f); // smooth, symmetric halfway up
    // A curve without keys has no end to hold and gives 0.
    EXPECT_FLOAT_EQ(AnimationCurve().evaluate(0.3f), 0.0f);
}

} // namespace
} // namespace rr
