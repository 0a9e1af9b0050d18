#include "CarTestTrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace rr {
namespace {

using test::CarTestTrack;
using test::Tuning;

struct Sprint {
    float toHundred = -1.0f; // s; -1: never got there
    float fastest = 0.0f;    // km/h
    float lowestUp = 1.0f;   // the up axis' height at its worst
};

// Full throttle for `seconds` more, from where the car is now.
Sprint flatOut(CarTestTrack& t, float seconds) {
    Sprint s;
    t.drive->input.throttle = 1.0f;
    const double start = t.rt.clock().time();
    t.runUntil(
        [&] {
            s.fastest = std::max(s.fastest, t.drive->speed());
            s.lowestUp = std::min(s.lowestUp, t.up().y);
            if (s.toHundred < 0.0f && t.drive->speed() >= 100.0f)
                s.toHundred = static_cast<float>(t.rt.clock().time() - start);
            return false;
        },
        seconds);
    return s;
}

// Every car on the flat at the game's first-run tuning: the feel the vehicle package is tuned
// for (100 km/h in about six seconds, capped at the top speed), and the nitro past 150 within
// five seconds more.
TEST(CarPerformance, EveryCarAtFirstRunValuesFeelsLikeTheTunedCar) {
    for (int i = 0; i < CarModels::count; ++i) {
        SCOPED_TRACE("car " + std::to_string(i));
        CarTestTrack t(i);
        const Sprint plain = flatOut(t, 10.0f);
        EXPECT_GE(plain.toHundred, 4.5f);
        EXPECT_LE(plain.toHundred, 7.5f);
        EXPECT_LE(plain.fastest, 100.5f);
        EXPECT_GT(plain.lowestUp, 0.99f);

        t.drive->engineTorque = 25000.0f;
        t.drive->topSpeed = 180.0f;
        const Sprint nitro = flatOut(t, 5.0f);
        EXPECT_GT(t.drive->speed(), 150.0f);
        EXPECT_LE(nitro.fastest, 180.5f);
        EXPECT_GT(nitro.lowestUp, 0.99f);
        RecordProperty("car" + std::to_string(i) + "ZeroToHundred",
                       std::to_string(plain.toHundred));
        RecordProperty("car" + std::to_string(i) + "NitroKmh", std::to_string(t.drive->speed()));
    }
}

// Fully upgraded, every car still pulls to its top speed, holds it there, and the nitro's top
// speed takes it well beyond.
TEST(CarPerformance, EveryCarFullyUpgradedReachesItsCapsAndStaysControllable) {
    for (int i = 0; i < CarModels::count; ++i) {
        SCOPED_TRACE("car " + std::to_string(i));
        CarTestTrack t(i, test::fullyUpgraded);
        const Sprint plain = flatOut(t, 14.0f);
        EXPECT_LE(plain.toHundred, 5.5f);
        EXPECT_LE(plain.fastest, 160.5f);
        EXPECT_GE(t.drive->speed(), 159.0f);

        t.drive->topSpeed = 250.0f;
        const Sprint nitro = flatOut(t, 6.0f);
        EXPECT_GT(t.drive->speed(), 200.0f);
        EXPECT_LE(nitro.fastest, 250.5f);
        EXPECT_GT(nitro.lowestUp, 0.99f);
        RecordProperty("car" + std::to_string(i) + "UpgradedNitroKmh",
                       std::to_string(t.drive->speed()));
    }
}

// Stunt jumps on a narrow strip: every car flies off a ramp at speed, lands on its wheels
// without bouncing off the strip or drifting sideways, and drives on upright. Slow off a small
// ramp at the first-run tuning, and fast off a tall one fully upgraded.
TEST(CarPerformance, EveryCarJumpsARampAndLandsOnANarrowStrip) {
    constexpr float strip = 8.0f;
    struct Jump {
        const char* name;
        Tuning tuning;
        float rampAt, rampHeight, rampLength, driveTo;
    };
    for (const Jump& jump : {Jump{"small ramp", test::firstRun, 120.0f, 1.2f, 8.0f, 220.0f},
                             Jump{"tall ramp", test::fullyUpgraded, 300.0f, 2.5f, 14.0f, 500.0f}}) {
        for (int i = 0; i < CarModels::count; ++i) {
            SCOPED_TRACE(std::string(jump.name) + ", car " + std::to_string(i));
            CarTestTrack t(i, jump.tuning, strip);
            t.addRamp(jump.rampAt, jump.rampHeight, jump.rampLength);
            t.drive->input.throttle = 1.0f;
            float highest = 0.0f;
            float widest = 0.0f;
            float lowestUp = 1.0f;
            bool leftGround = false;
            t.runUntil(
                [&] {
                    const glm::vec3 at = t.position();
                    highest = std::max(highest, at.y);
                    widest = std::max(widest, std::abs(at.x));
                    lowestUp = std::min(lowestUp, t.up().y);
                    leftGround = leftGround || t.drive->wheelsOnGround() == 0;
                    return at.z > jump.driveTo;
                },
                30.0f);
            EXPECT_TRUE(leftGround);
            EXPECT_GT(t.position().z, jump.driveTo);
            EXPECT_GT(highest, jump.rampHeight + 0.3f);
            EXPECT_LT(widest, strip * 0.5f - 1.0f);
            EXPECT_GT(lowestUp, 0.8f);
            EXPECT_GT(t.up().y, 0.99f);
            EXPECT_EQ(t.drive->wheelsOnGround(), 4);
            RecordProperty(std::string(jump.name == std::string("small ramp") ? "small" : "tall") +
                               "JumpCar" + std::to_string(i) + "Highest",
                           std::to_string(highest));
        }
    }
}

} // namespace
} // namespace rr
