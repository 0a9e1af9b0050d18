/*
 * Checks when a toppled car becomes due for recovery and which rotation it is then given. The
 * first test feeds update() a fixed rotation and speed tick after tick until it returns true. The
 * second hands lying rotations straight to standingRotation(), which needs no watch and no elapsed
 * time.
 */
#include "platform/vehicle/UprightRecovery.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

glm::quat turned(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

TEST(UprightRecovery, OnlyACarLyingStillOnItsSideOrRoofForThreeSecondsIsDue) {
    const glm::vec3 roll{0, 0, 1};
    struct Case {
        const char* how;
        glm::quat rotation;
        float speed;
        bool due;
    };
    // The limits lie between neighbouring cases: a tilt of 50 degrees is not enough but 80 is, and
    // a speed of 2.5 still counts as lying still while 4 does not.
    const Case cases[] = {
        {"roof", turned(180.0f, roll), 0.0f, true},
        {"left side", turned(90.0f, roll), 0.5f, true},
        {"right side, sliding to a stop", turned(-90.0f, roll), 2.5f, true},
        {"nose down against a wall", turned(80.0f, {1, 0, 0}), 0.0f, true},
        {"on its wheels", glm::quat(1, 0, 0, 0), 0.0f, false},
        {"tipped 50 degrees", turned(50.0f, roll), 0.0f, false},
        {"on its side but still sliding", turned(90.0f, roll), 4.0f, false},
    };
    constexpr float tick = 1.0f / 120.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        UprightRecovery watch;
        int ticks = 0;
        // The update that returns true is not counted, so a due car leaves the loop at 359 and the
        // check adds one: 3 s * 120 = 360. The bound of 600 ticks, five seconds, ends the cases
        // that never become due.
        while (ticks < 600 && !watch.update(c.rotation, c.speed, tick))
            ++ticks;
        if (c.due)
            EXPECT_EQ(ticks + 1, 360); // the tick that completes three seconds
        else
            EXPECT_EQ(ticks, 600);
    }

    // Rolling back onto its wheels for a moment starts the count again.
    UprightRecovery watch;
    // 300 ticks are 2.5 seconds, so time has built up but the car is not yet due.
    for (int i = 0; i < 300; ++i)
        watch.update(turned(180.0f, roll), 0.0f, tick);
    watch.update(glm::quat(1, 0, 0, 0), 0.0f, tick);
    EXPECT_EQ(watch.lyingFor(), 0.0f);
}

TEST(UprightRecovery, StandsTheCarUpLevelAndHeadingItsOwnWay) {
    const glm::quat heading = turned(-120.0f, {0, 1, 0});
    // The roll is applied first, about the car's own z axis, which is its nose. The nose therefore
    // still points along heading however the car lies.
    for (const glm::quat& lying :
         {heading * turned(180.0f, {0, 0, 1}), heading * turned(90.0f, {0, 0, 1}),
          heading * turned(-90.0f, {0, 0, 1})}) {
        const glm::quat upright = UprightRecovery::standingRotation(lying);
        EXPECT_NEAR(glm::dot(upright * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 1.0f, 1e-5f);
        const glm::vec3 nose = upright * glm::vec3(0, 0, 1);
        const glm::vec3 was = heading * glm::vec3(0, 0, 1);
        EXPECT_NEAR(glm::dot(nose, was), 1.0f, 1e-5f);
    }
    // On its nose, the roof's direction becomes the heading.
    const glm::quat onNose = turned(90.0f, {1, 0, 0});
    // The turn about x sends the nose straight down, which leaves it no level direction, while the
    // roof now points along +z.
    const glm::vec3 nose = UprightRecovery::standingRotation(onNose) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::dot(nose, onNose * glm::vec3(0, 1, 0)), 1.0f, 1e-5f);
}

} // namespace
} // namespace rr
