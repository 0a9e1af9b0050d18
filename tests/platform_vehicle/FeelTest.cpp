#include "CarTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rr {
namespace {

using test::CarTestScene;

// Car 0 at its first-run values on a flat track, measured as a player would feel it.
TEST(Feel, CarZeroReachesHundredInAboutSixSecondsAndNitroTakesItPast150) {
    CarTestScene s;
    s.drive.input.throttle = 1.0f;
    const float toHundred = s.runUntil([&] { return s.drive.speed() >= 100.0f; }, 8.0f);
    EXPECT_GE(toHundred, 5.0f);
    EXPECT_LE(toHundred, 7.0f);

    // Holding nitro: the nitro button's torque and car 0's nitro top speed.
    s.drive.engineTorque = 25000.0f;
    s.drive.topSpeed = 180.0f;
    s.run(5.0f);
    EXPECT_GT(s.drive.speed(), 160.0f);
    RecordProperty("zeroToHundredSeconds", std::to_string(toHundred));
    RecordProperty("kmhAfterFiveSecondsOfNitro", std::to_string(s.drive.speed()));
    EXPECT_GT(s.up().y, 0.99f);
}

TEST(Feel, TheTopSpeedCapsTheCar) {
    for (float cap : {40.0f, 100.0f}) {
        SCOPED_TRACE(cap);
        CarTestScene s;
        s.drive.topSpeed = cap;
        s.drive.input.throttle = 1.0f;
        float fastest = 0.0f;
        s.runUntil(
            [&] {
                fastest = std::max(fastest, s.drive.speed());
                return false;
            },
            cap / 100.0f * 6.0f + 2.0f);
        EXPECT_LE(fastest, cap + 0.5f);
        EXPECT_GE(s.drive.speed(), cap - 1.0f);
    }
}

TEST(Feel, SteeringNarrowsWithSpeedAndTheCarStaysControllableAt200) {
    CarTestScene s;
    s.drive.input.steer = 1.0f;
    s.run(0.5f);
    const float atRest = s.drive.steerAngle();
    EXPECT_NEAR(atRest, 32.0f, 0.01f);

    s.drive.topSpeed = 220.0f;
    s.drive.engineTorque = 25000.0f;
    s.drive.input = {1.0f, 0.0f, 0.0f, false};
    s.body.setVelocity({0.0f, 0.0f, 200.0f / 3.6f});
    s.run(0.2f);
    s.drive.input.steer = 1.0f;
    s.run(0.5f);
    EXPECT_LT(s.drive.steerAngle(), atRest * 0.2f);
    EXPECT_GT(s.drive.steerAngle(), 0.0f);

    // Full lock at 200 km/h for two seconds: it turns right, keeps its wheels down and does
    // not spin: the nose stays close to the way it travels.
    float worstSlip = 0.0f;
    float lowestUp = 1.0f;
    s.runUntil(
        [&] {
            const glm::vec3 v = s.body.velocity();
            const glm::vec3 nose = s.car.transform().forward();
            const float along = glm::dot(glm::normalize(glm::vec2(v.x, v.z)),
                                         glm::normalize(glm::vec2(nose.x, nose.z)));
            worstSlip = std::max(worstSlip, glm::degrees(std::acos(std::min(along, 1.0f))));
            lowestUp = std::min(lowestUp, s.up().y);
            return false;
        },
        2.0f);
    EXPECT_GT(s.car.transform().position().x, 5.0f);
    EXPECT_LT(worstSlip, 15.0f);
    EXPECT_GT(lowestUp, 0.9f);
    EXPECT_GT(s.drive.speed(), 150.0f);
}

} // namespace
} // namespace rr
