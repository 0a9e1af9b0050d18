#include "platform/input/KeySteering.h"
#include "platform/runtime/Runtime.h"
#include "platform/vehicle/VehicleSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rr {
namespace {

constexpr float frame = 1.0f / 60.0f;

// Holds `direction` for `seconds` of 60 Hz frames at `kmh`; returns the turn at the end.
float hold(KeySteering& keys, int direction, float kmh, float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / frame)); ++i)
        keys.follow(direction, kmh, frame);
    return keys.turn();
}

TEST(KeySteering, AHeldKeyTurnsInOverAMomentLessFarAndMoreSlowlyAtSpeed) {
    struct Case {
        float kmh;
        float lock;     // where a held key ends
        float tapTenth; // the turn after a 0.1 s tap, at most
    };
    for (const Case c : {Case{0.0f, 1.0f, 0.5f}, Case{40.0f, 0.93f, 0.3f},
                         Case{100.0f, 0.5f, 0.19f}, Case{180.0f, 0.5f, 0.19f}}) {
        SCOPED_TRACE(c.kmh);
        KeySteering keys;
        EXPECT_GT(hold(keys, 1, c.kmh, frame), 0.0f);
        EXPECT_LE(hold(keys, 1, c.kmh, 0.1f - frame), c.tapTenth);
        EXPECT_NEAR(hold(keys, 1, c.kmh, 1.0f), c.lock, 0.01f);
        // Let go, it centres by itself, faster than it turned in.
        EXPECT_EQ(hold(keys, 0, c.kmh, 0.15f), 0.0f);
        // Left is the mirror of Right.
        EXPECT_NEAR(hold(keys, -1, c.kmh, 1.0f), -c.lock, 0.01f);
    }
}

TEST(KeySteering, TheOtherKeyCrossesTheMiddleAtTheCentringPaceThenTurnsIn) {
    KeySteering keys;
    hold(keys, 1, 0.0f, 1.0f);
    EXPECT_EQ(hold(keys, -1, 0.0f, keys.centreTime + frame), 0.0f);
    EXPECT_LT(hold(keys, -1, 0.0f, 0.05f), 0.0f);
    EXPECT_GT(keys.turn(), -0.5f);
    // Speeding up with the key held narrows the turn to the lock at the new speed.
    hold(keys, -1, 0.0f, 1.0f);
    EXPECT_NEAR(hold(keys, -1, 120.0f, 0.5f), -keys.lockAt(120.0f), 1e-4f);
    // A frame of no time, or of a time that is no number, changes nothing.
    const float was = keys.turn();
    EXPECT_EQ(keys.follow(1, 0.0f, 0.0f), was);
    EXPECT_EQ(keys.follow(1, 0.0f, std::nanf("")), was);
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
