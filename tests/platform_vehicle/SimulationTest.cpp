#include "CarTestScene.h"

#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace rr {
namespace {

using test::CarTestScene;

// The bits of a car's pose, so that two runs can be compared exactly.
struct Pose {
    glm::vec3 position;
    glm::quat rotation;
    bool operator==(const Pose& other) const {
        return std::memcmp(&position, &other.position, sizeof position) == 0 &&
               std::memcmp(&rotation, &other.rotation, sizeof rotation) == 0;
    }
};

Pose poseOf(const SceneObject& o) {
    return {o.transform().position(), o.transform().rotation()};
}

// A short drive over a ramp with the inputs changing on a fixed frame plan.
Pose drive(int frames) {
    CarTestScene s;
    SceneObject& ramp = s.rt.activeScene().create("Ramp");
    ramp.transform().localPosition = {0.0f, 0.5f, 30.0f};
    ramp.add<MeshCollider>(std::make_shared<Mesh>(Mesh::wedge({6.0f, 1.0f, 6.0f})));
    for (int f = 0; f < frames; ++f) {
        s.drive.input.throttle = f % 90 < 70 ? 1.0f : 0.0f;
        s.drive.input.brake = f % 90 >= 80 ? 0.6f : 0.0f;
        s.drive.input.steer = f > 200 ? 0.3f * static_cast<float>((f / 40) % 3 - 1) : 0.0f;
        s.frame();
    }
    return poseOf(s.car);
}

TEST(Simulation, TheSameInputsGiveTheSameRaceBitForBit) {
    const Pose first = drive(420);
    const Pose second = drive(420);
    EXPECT_TRUE(first == second);
    EXPECT_GT(first.position.z, 40.0f); // it did go over the ramp
}

// Throttle held from rest; returns the pose after the given number of physics ticks.
struct Sprint : CarTestScene {
    Sprint() { drive.input.throttle = 1.0f; }
    Pose afterTicks(std::uint64_t ticks) {
        while (world.stepCount() < ticks)
            frame();
        return poseOf(car);
    }
};

TEST(Simulation, TimeScaleSlowsThePhysicsDownAndZeroStopsIt) {
    Sprint slow;
    slow.rt.clock().setTimeScale(0.3f);
    slow.run(2.0f); // two seconds of frames, 0.6 s of game time
    const std::uint64_t ticks = slow.world.stepCount();
    EXPECT_NEAR(static_cast<double>(ticks), 0.6 * 120.0, 1.0);
    Sprint normal;
    EXPECT_TRUE(slow.afterTicks(ticks) == normal.afterTicks(ticks));

    slow.rt.clock().setTimeScale(0.0f);
    const Pose paused = poseOf(slow.car);
    const glm::vec3 moving = slow.body.velocity();
    slow.run(1.0f);
    EXPECT_EQ(slow.world.stepCount(), ticks);
    EXPECT_TRUE(poseOf(slow.car) == paused);
    EXPECT_EQ(slow.body.velocity(), moving);

    slow.rt.clock().setTimeScale(1.0f);
    slow.run(0.5f);
    EXPECT_GT(slow.car.transform().position().z, paused.position.z + 1.0f);
}

} // namespace
} // namespace rr
