/*
 * Drives SkidMarks by hand, one track call per wheel and frame, with no car or scene. Points of a
 * sliding wheel become flat pieces in a ring of fixed capacity, where the newest push out the
 * oldest. Age then decides which fade step, and so which submesh, a piece is drawn in, until
 * expire removes it.
 */
#include "race/SkidMarks.h"

#include <gtest/gtest.h>

#include <vector>

namespace rr {
namespace {

// A wheel sliding straight along +z from the origin, one frame per `step` metres.
void slideAlong(SkidMarks& marks, float metres, float step, float now, float slide = 1.0f) {
    // Every point carries the same time, so all pieces of a slide are born together and share one
    // age.
    for (float z = 0.0f; z <= metres; z += step)
        marks.track(0, {0.0f, 0.0f, z}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, slide, now);
}

// A piece needs enough slide and a believable distance from the wheel's last point. The cases
// break one condition at a time; the rest checks the shape of a piece and the wheel index.
TEST(SkidMarks, AWheelLaysPiecesOnlyWhileItSlides) {
    struct Case {
        const char* what;
        float slide;
        float step;
        bool laid;
    };
    const std::vector<Case> cases{
        {"gripping", SkidMarks::slideFrom * 0.5f, 0.1f, false},
        {"sliding", 0.6f, 0.1f, true},
        // One frame to the next farther than a strip can run: a respawn, never a mark.
        {"teleported", 1.0f, SkidMarks::spacing * 9.0f, false},
    };
    for (const Case& c : cases) {
        SkidMarks marks(64);
        slideAlong(marks, 5.0f, c.step, 0.0f, c.slide);
        EXPECT_EQ(marks.size() > 0, c.laid) << c.what;
    }
    SkidMarks marks(64);
    slideAlong(marks, 3.0f, 0.1f, 0.0f);
    const SkidMarks::Piece& newest = marks.newest(0);
    // The wheel runs at y = 0, so the height of a corner is the lift itself; corners 0 and 1 span
    // the width.
    EXPECT_NEAR(newest.corners[0].y, SkidMarks::lift, 1e-6f) << "just above the road";
    EXPECT_NEAR(glm::length(newest.corners[1] - newest.corners[0]), SkidMarks::width, 1e-5f);
    // A wheel's first point has nothing to join, so no piece is laid, and wheel 0's strip must not
    // be continued.
    EXPECT_TRUE(marks.track(1, {5, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1.0f, 0.0f) == false)
        << "another wheel starts its own strip";
    // Valid indices end at wheels - 1; this one is just past the end and is refused.
    EXPECT_FALSE(marks.track(SkidMarks::wheels, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1.0f, 0.0f));
}

// newest(0) is the latest piece and newest(7) the oldest of the eight kept. A slide of 20 m lays
// far more than eight, so what remains must lie near the wheel's end.
TEST(SkidMarks, TheRingKeepsTheNewestPiecesAndTheyFadeOut) {
    SkidMarks marks(8);
    slideAlong(marks, 20.0f, 0.1f, 0.0f);
    ASSERT_EQ(marks.size(), 8u) << "bounded, however long the slide";
    EXPECT_GT(marks.newest(0).corners[2].z, 19.0f) << "the newest is where the wheel is";
    EXPECT_GT(marks.newest(7).corners[0].z, marks.newest(0).corners[0].z - 8.0f * 0.5f);
    const float life = SkidMarks::lifeSeconds;
    const std::vector<std::pair<float, int>> steps{
        {0.0f, 0}, {life * 0.3f, 1}, {life * 0.6f, 2}, {life * 0.99f, 3}};
    for (const auto& [age, step] : steps)
        EXPECT_EQ(SkidMarks::fadeStepOf(marks.newest(0), age), step) << age << " s";
    // All eight pieces were born at 0 and are in fade step 2 at this age, so submesh 2 holds them
    // all, at two triangles or six indices each: 48.
    const Mesh m = marks.mesh(life * 0.6f);
    ASSERT_TRUE(m.valid());
    EXPECT_EQ(m.submeshes[2].indexCount, 8u * 6u);
    EXPECT_GT(glm::cross(m.positions[m.indices[1]] - m.positions[m.indices[0]],
                         m.positions[m.indices[2]] - m.positions[m.indices[0]])
                  .y,
              0.0f)
        << "facing up";
    // Shrinking the ring must drop the oldest pieces and keep the newest.
    marks.setCapacity(4);
    EXPECT_EQ(marks.size(), 4u);
    EXPECT_GT(marks.newest(0).corners[2].z, 19.0f);
    // The result tells whether anything was removed: nothing at half the lifetime, everything once
    // it is reached.
    EXPECT_FALSE(marks.expire(life * 0.5f));
    EXPECT_TRUE(marks.expire(life));
    EXPECT_EQ(marks.size(), 0u);
    // With no capacity, reading and tracking must both still work: a blank piece comes back and no
    // mark is laid.
    marks.setCapacity(0);
    EXPECT_EQ(marks.newest(0).born, 0.0f) << "an empty ring reads as nothing, not past its end";
    EXPECT_FALSE(marks.track(0, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1.0f, 0.0f));
}

} // namespace
} // namespace rr
