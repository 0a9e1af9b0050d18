#include "CarTestScene.h"

#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/FollowCamera.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rr {
namespace {

using test::CarTestScene;

float headingOf(const glm::vec3& v) {
    return std::atan2(v.x, v.z);
}

float degreesBetween(float a, float b) {
    return std::abs(glm::degrees(std::remainder(a - b, 2.0f * std::numbers::pi_v<float>)));
}

// Car 0 on the flat ground with the race camera following it.
struct CameraScene : CarTestScene {
    SceneObject& rig = rt.activeScene().create("RaceCamera");
    FollowCamera& camera = rig.add<FollowCamera>();

    glm::vec3 cameraAt() const { return rig.transform().position(); }
    glm::vec3 carAt() const { return car.transform().position(); }
    // Metres from the camera to the car in the ground plane.
    float behind() const {
        const glm::vec3 d = carAt() - cameraAt();
        return glm::length(glm::vec2(d.x, d.z));
    }
    // How far (degrees) the camera is from straight behind the car's nose.
    float offTheNose() const {
        return degreesBetween(headingOf(carAt() - cameraAt()),
                              headingOf(car.transform().forward()));
    }
    SceneObject& staticBox(const char* name, const glm::vec3& at, const glm::vec3& size,
                           const glm::quat& turn = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        SceneObject& box = rt.activeScene().create(name);
        box.transform().localPosition = at;
        box.transform().localRotation = turn;
        box.add<BoxCollider>(size);
        return box;
    }
};

TEST(FollowCamera, SwingsRoundBehindTheCarsHeadingWithAShortLagAndLooksIntoTheBend) {
    CameraScene s;
    s.frame();
    EXPECT_LT(s.offTheNose(), 1.0f);

    // A circle at full lock: the camera stays close behind the nose, and looks round the bend
    // (its view turned from the car towards the way the car turns).
    s.drive.input = {0.5f, 0.0f, 1.0f, false};
    s.run(4.0f);
    float worst = 0.0f;
    float intoTheBend = 0.0f;
    for (int i = 0; i < 60; ++i) {
        const float noseWas = headingOf(s.car.transform().forward());
        s.frame();
        worst = std::max(worst, s.offTheNose());
        const float turning =
            std::remainder(headingOf(s.car.transform().forward()) - noseWas, 6.2831853f);
        const float lookVersusCar = std::remainder(headingOf(s.rig.transform().forward()) -
                                                       headingOf(s.carAt() - s.cameraAt()),
                                                   6.2831853f);
        intoTheBend += turning * lookVersusCar > 0.0f ? 1.0f : 0.0f;
    }
    EXPECT_LT(worst, 15.0f);
    EXPECT_EQ(intoTheBend, 60.0f);

    // The car turned round on the spot: half a second later the camera is behind it again,
    // having swung there rather than jumped.
    s.drive.input = {};
    s.run(2.0f);
    s.body.teleport(s.carAt(), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) *
                                   s.car.transform().rotation());
    s.frame();
    EXPECT_GT(s.offTheNose(), 60.0f);
    s.run(0.5f);
    EXPECT_LT(s.offTheNose(), 8.0f);
    EXPECT_NEAR(s.behind(), s.camera.distance, 0.5f);
}

TEST(FollowCamera, IsPulledInFrontOfAWallBehindTheCarAndEasesBackOutWhenItIsGone) {
    CameraScene s;
    SceneObject& wall = s.staticBox("Wall", {0.0f, 2.5f, -4.5f}, {20.0f, 6.0f, 1.0f});
    s.frame();
    const float wallFace = -4.0f;
    EXPECT_GT(s.cameraAt().z, wallFace + 0.3f) << "the camera went through the wall";
    EXPECT_LT(s.cameraAt().z, s.carAt().z - 1.0f) << "still behind the car";
    s.run(1.0f);
    EXPECT_GT(s.cameraAt().z, wallFace + 0.3f);

    // Driving back into the wall, the camera never passes it.
    s.drive.input.brake = 1.0f;
    float deepest = 0.0f;
    s.runUntil(
        [&] {
            deepest = std::min(deepest, s.cameraAt().z);
            return s.carAt().z < -0.5f;
        },
        5.0f);
    EXPECT_GT(deepest, wallFace + 0.3f);
    s.drive.input = {};
    s.body.teleport({0.0f, 0.7f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    s.run(1.0f);

    wall.setActive(false);
    s.frame();
    EXPECT_GT(s.cameraAt().z, -5.0f) << "out again at once";
    s.run(1.5f);
    EXPECT_NEAR(s.behind(), s.camera.distance, 0.3f);
}

TEST(FollowCamera, EasesOutToTheNitroDistanceAndBackIn) {
    CameraScene s;
    s.frame();
    const float normal = s.camera.distance;
    EXPECT_NEAR(s.behind(), normal, 0.1f);
    s.camera.distance = normal + 3.0f;
    s.frame();
    EXPECT_LT(s.behind(), normal + 0.6f);
    s.run(1.0f);
    EXPECT_NEAR(s.behind(), normal + 3.0f, 0.1f);
    s.camera.distance = normal;
    s.frame();
    EXPECT_GT(s.behind(), normal + 2.4f);
    s.run(1.0f);
    EXPECT_NEAR(s.behind(), normal, 0.1f);
}

TEST(FollowCamera, RisesWhileTheCarTipsOverACrestAndKeepsAboveTheRoad) {
    CameraScene s;
    s.frame();
    s.run(0.5f);
    const float onTheFlat = s.cameraAt().y - s.carAt().y;

    // A long slope falling away at 15 degrees, the car on it nose down, held by its brakes.
    const glm::quat tipped = glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0));
    const glm::vec3 slopeAt{300.0f, 30.0f, 0.0f};
    s.staticBox("Slope", slopeAt, {20.0f, 1.0f, 120.0f}, tipped);
    const glm::vec3 normal = tipped * glm::vec3(0.0f, 1.0f, 0.0f);
    s.drive.setEnabled(false);
    s.body.teleport(slopeAt + normal * 1.2f, tipped);
    s.run(1.5f);
    ASSERT_LT(s.car.transform().forward().y, -0.2f);
    const float onTheSlope = s.cameraAt().y - s.carAt().y;
    EXPECT_GT(onTheSlope, onTheFlat + 1.0f);

    // The slope's top surface under the camera lies below it.
    const glm::vec3 local = glm::inverse(tipped) * (s.cameraAt() - slopeAt);
    EXPECT_GT(local.y, 0.5f + s.camera.clearance * 0.9f);
}

} // namespace
} // namespace rr
