#include "platform/input/KeySteering.h"
#include "platform/runtime/Runtime.h"
#include "platform/vehicle/VehicleSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rr {
namespace {

constexpr float frame = 1.0f / 60.0f;

// Holds `direction` for `seconds` of 60 Hz frames at `kmh` with a key lock of 1; returns the
// turn at the end.
float hold(KeySteering& keys, int direction, float kmh, float seconds, float lock = 1.0f) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / frame)); ++i)
        keys.follow(direction, lock, kmh, frame);
    return keys.turn();
}

TEST(KeySteering, AHeldKeyTurnsInOverAMomentMoreSlowlyAtSpeedAndCentresFasterWhenLetGo) {
    struct Case {
        float kmh;
        float tapTenth; // the turn after a 0.1 s tap, at most
    };
    for (const Case c : {Case{0.0f, 0.5f}, Case{40.0f, 0.3f}, Case{100.0f, 0.19f}}) {
        SCOPED_TRACE(c.kmh);
        KeySteering keys;
        EXPECT_GT(hold(keys, 1, c.kmh, frame), 0.0f);
        EXPECT_LE(hold(keys, 1, c.kmh, 0.1f - frame), c.tapTenth);
        EXPECT_EQ(hold(keys, 1, c.kmh, 1.0f), 1.0f);
        EXPECT_EQ(hold(keys, 0, c.kmh, keys.centreTime + frame), 0.0f);
        EXPECT_EQ(hold(keys, -1, c.kmh, 1.0f, 0.4f), -0.4f); // Left, with a narrower lock
    }
}

TEST(KeySteering, TheKeyLockNarrowsWithSpeedToAPullTheTyresCanGive) {
    KeySteering keys;
    const float wheelbase = 2.65f;
    const float limit = 25.0f; // degrees
    EXPECT_EQ(keys.lockAt(0.0f, wheelbase, limit), 1.0f);
    EXPECT_EQ(keys.lockAt(15.0f, wheelbase, limit), 1.0f);
    float was = 1.0f;
    for (float kmh : {30.0f, 45.0f, 60.0f, 75.0f}) {
        SCOPED_TRACE(kmh);
        const float lock = keys.lockAt(kmh, wheelbase, limit);
        EXPECT_LT(lock, was);
        // The circle the held key drives pulls keyGrip sideways, or leastLock's worth.
        const float v = kmh / 3.6f;
        const float pull = v * v * std::tan(glm::radians(lock * limit)) / wheelbase;
        EXPECT_NEAR(pull, lock > keys.leastLock ? keys.keyGrip : pull, 0.05f);
        EXPECT_EQ(keys.lockAt(-kmh, wheelbase, limit), lock); // the same backwards
        was = lock;
    }
    EXPECT_EQ(keys.lockAt(300.0f, wheelbase, limit), keys.leastLock);
    EXPECT_EQ(keys.lockAt(100.0f, 0.0f, limit), 1.0f); // no wheelbase known: the car's own
}

TEST(KeySteering, TheOtherKeyCrossesTheMiddleAtTheCentringPaceThenTurnsIn) {
    KeySteering keys;
    hold(keys, 1, 0.0f, 1.0f);
    EXPECT_EQ(hold(keys, -1, 0.0f, keys.centreTime + frame), 0.0f);
    EXPECT_LT(hold(keys, -1, 0.0f, 0.05f), 0.0f);
    EXPECT_GT(keys.turn(), -0.5f);
    // A narrower lock with the key held (the car sped up) brings the turn in to it.
    hold(keys, -1, 0.0f, 1.0f);
    EXPECT_EQ(hold(keys, -1, 120.0f, 0.5f, 0.3f), -0.3f);
    // A frame of no time, or of a time that is no number, changes nothing.
    EXPECT_EQ(keys.follow(1, 1.0f, 0.0f, 0.0f), -0.3f);
    EXPECT_EQ(keys.follow(1, 1.0f, 0.0f, std::nanf("")), -0.3f);
}

TEST(KeySteering, ShapesTheArrowsIntoAStickAndLeavesTiltWheelAndAPushedStickAlone) {
    Runtime rt;
    KeySteering keys;
    DeviceDriving::Wish left;
    left.left = true;
    const DeviceDriving::Wish arrows = keys.shape(rt, left, 0.05f);
    EXPECT_FALSE(arrows.left);
    EXPECT_LT(arrows.stick, 0.0f);
    EXPECT_GT(arrows.stick, -0.5f);

    DeviceDriving::Wish stick;
    stick.stick = 0.7f;
    EXPECT_EQ(keys.shape(rt, stick, 0.05f).stick, 0.7f);

    VehicleSettings::of(rt).steerByTilt = true;
    const DeviceDriving::Wish tilt = keys.shape(rt, left, 0.05f);
    EXPECT_TRUE(tilt.left);
    EXPECT_EQ(tilt.stick, 0.0f);
}

} // namespace
} // namespace rr
