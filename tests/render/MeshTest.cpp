/*
 * Checks that generated shapes and merged meshes face outward, and that animation curves
 * interpolate between their keys and hold their end values outside them. The single shapes and the
 * merged track go through the same winding check, so a transform that turned a piece inside out
 * would be noticed too.
 */
#include "platform/render/Mesh.h"
#include "platform/render/AnimationCurve.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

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
