#include "CarTestScene.h"

#include "platform/physics/MeshCollider.h"
#include "platform/physics/Trigger.h"
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace rr {
namespace {

using test::CarTestScene;

TEST(Controller, BrakingToAStopThenHoldingItDrivesBackwardsUnderTheReverseFlag) {
    CarTestScene s;
    SceneObject& mirror = s.rt.activeScene().create("RearView");
    std::vector<bool> flags;
    // The callback is tied to a component on another object, and a bare one is enough to own it
    // here.
    s.drive.reportReverseTo(mirror.add<Component>(), [&](bool on) { flags.push_back(on); });
    s.body.setVelocity({0.0f, 0.0f, 100.0f / 3.6f});
    s.run(0.1f);

    s.drive.input.brake = 1.0f;
    const float from = s.car.transform().position().z;
    s.runUntil([&] { return s.drive.speed() <= 1.0f; }, 10.0f);
    const float stopping = s.car.transform().position().z - from;
    // From about 27.8 m/s, stopping in 25 to 60 m means a mean braking of roughly 15 down to 6.4
    // m/s², so both weak and impossibly strong brakes fail.
    EXPECT_GT(stopping, 25.0f);
    EXPECT_LT(stopping, 60.0f);

    // The brake is still held from above. Once the car has stopped, the same pedal drives it
    // backwards, and speed() turns negative.
    s.run(2.0f);
    EXPECT_TRUE(s.drive.reversing());
    EXPECT_LT(s.drive.speed(), -10.0f);
    EXPECT_LT(s.car.transform().position().z, from + stopping - 2.0f);
    // The flag is reported when it changes, not on each frame, so two seconds of reversing give a
    // single true.
    EXPECT_EQ(flags, std::vector<bool>{true});

    // Throttle: it brakes the backward roll, then the gear changes and it drives forwards.
    s.drive.input = {1.0f, 0.0f, 0.0f, false};
    s.runUntil([&] { return s.drive.speed() > 5.0f; }, 5.0f);
    EXPECT_FALSE(s.drive.reversing());
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
}

// Letting go of the throttle slows the car as an engine's hold does, not as a free roll: from
// 99 km/h a second off the throttle loses several km/h, and it comes to a stop by itself.
TEST(Controller, OffTheThrottleTheEngineHoldsTheCarBackUntilItStops) {
    CarTestScene s;
    s.drive.input.throttle = 1.0f;
    s.runUntil([&] { return s.drive.speed() >= 99.0f; }, 15.0f);
    ASSERT_GE(s.drive.speed(), 99.0f);
    s.drive.input.throttle = 0.0f;
    s.run(1.0f);
    const float afterASecond = s.drive.speed();
    EXPECT_LT(afterASecond, 91.0f);
    EXPECT_GT(afterASecond, 80.0f); // a hold, not a brake
    RecordProperty("kmhAfterASecondOffTheThrottle", std::to_string(afterASecond));
    const float toStop = s.runUntil([&] { return s.drive.speed() < 0.5f; }, 30.0f);
    EXPECT_LT(toStop, 25.0f);
    RecordProperty("secondsToRollToAStop", std::to_string(toStop));
    s.run(2.0f);
    EXPECT_NEAR(s.drive.speed(), 0.0f, 0.5f);
    EXPECT_FALSE(s.drive.reversing());
}

// The brake from speed stops the car and holds it: a tap that ends at the stop leaves it
// standing, and a brake pressed at a standstill shifts into reverse only once it has been
// held a moment.
TEST(Controller, TheBrakeStopsTheCarBeforeItReverses) {
    CarTestScene s;
    s.body.setVelocity({0.0f, 0.0f, 30.0f / 3.6f});
    s.run(0.1f);
    s.drive.input.brake = 1.0f;
    s.runUntil([&] { return s.drive.speed() < 1.0f; }, 5.0f);
    EXPECT_FALSE(s.drive.reversing());
    s.drive.input.brake = 0.0f;
    s.run(1.0f);
    EXPECT_FALSE(s.drive.reversing());
    EXPECT_NEAR(s.drive.speed(), 0.0f, 0.5f);

    s.drive.input.brake = 1.0f;
    s.run(0.1f);
    EXPECT_FALSE(s.drive.reversing());
    EXPECT_GT(s.drive.speed(), -0.5f);
    s.run(0.5f);
    EXPECT_TRUE(s.drive.reversing());
    s.run(1.0f);
    EXPECT_LT(s.drive.speed(), -3.0f);
}

TEST(Controller, ASwitchedOffEngineStartsOnTheFirstThrottlePress) {
    CarTestScene s;
    s.drive.engineRunning = false;
    s.drive.fuelInput = 0.0f;
    s.drive.input.steer = 1.0f;
    s.run(1.0f);
    EXPECT_FALSE(s.drive.engineRunning);
    EXPECT_LT(std::abs(s.drive.speed()), 0.1f);

    s.drive.input = {1.0f, 0.0f, 0.0f, false};
    s.frame();
    EXPECT_TRUE(s.drive.engineRunning);
    EXPECT_EQ(s.drive.fuelInput, 1.0f);
    s.run(1.0f);
    EXPECT_GT(s.drive.speed(), 10.0f);

    // Switched off under a held throttle (as at the finish), it coasts until the next press.
    s.drive.engineRunning = false;
    s.run(1.0f);
    EXPECT_FALSE(s.drive.engineRunning);
    s.drive.input.throttle = 0.0f;
    s.frame();
    s.drive.input.throttle = 1.0f;
    s.frame();
    EXPECT_TRUE(s.drive.engineRunning);
}

TEST(Controller, ReportsTheThrottleEachFrameUntilDisabledThenHoldsTheBrakes) {
    CarTestScene s;
    SceneObject& tutorial = s.rt.activeScene().create("Tutorial");
    SceneObject& gone = s.rt.activeScene().create("Gone");
    std::vector<float> seen;
    int toGone = 0;
    s.drive.reportThrottleTo(tutorial.add<Component>(), [&](float t) { seen.push_back(t); });
    s.drive.reportThrottleTo(gone.add<Component>(), [&](float) { ++toGone; });
    s.frame(); // the first frame starts the components
    s.drive.input.throttle = 0.5f;
    s.frame();
    // Destroying the object that owns a listener must end its reports. It was there for two
    // frames, hence the count of 2 below.
    s.rt.destroy(gone);
    s.drive.input.throttle = 1.0f;
    s.run(2.0f);
    // Two single frames, then 2 s at 60 frames a second.
    EXPECT_EQ(seen.size(), 2u + 120u);
    EXPECT_EQ(seen[1], 0.5f);
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(toGone, 2);

    // The throttle input is left at full, so the stop below comes from the disabling and not from
    // a released pedal.
    s.drive.setEnabled(false);
    const std::size_t reports = seen.size();
    s.run(3.0f);
    EXPECT_EQ(seen.size(), reports);
    EXPECT_LT(std::abs(s.drive.speed()), 0.5f);
    // Either a stopped engine or shut fuel will do. What must not remain is a running engine that
    // is being fed.
    EXPECT_FALSE(s.drive.engineRunning && s.drive.fuelInput > 0.0f);
}

TEST(Controller, ThePlayerIsTheActiveCarTaggedPlayerWhateverChanges) {
    CarTestScene scene;
    EXPECT_EQ(VehicleController::findPlayer(scene.rt), &scene.drive);
    scene.car.setTag("Untagged");
    EXPECT_EQ(VehicleController::findPlayer(scene.rt), nullptr);
    SceneObject& other = scene.makeCar("Car1", {10.0f, 0.7f, 0.0f});
    // makeCar puts the player tag on each car it builds, so the new one is found without further
    // setup.
    EXPECT_EQ(VehicleController::findPlayer(scene.rt), other.get<VehicleController>());
    scene.car.setTag(VehicleController::playerTag);
    // Both cars now carry the tag and are active, and the one made first is the answer.
    EXPECT_EQ(VehicleController::findPlayer(scene.rt), &scene.drive);
    scene.car.setActive(false);
    EXPECT_EQ(VehicleController::findPlayer(scene.rt), other.get<VehicleController>());
    scene.rt.destroy(other);
    // Asked before another frame runs, so a destroyed car must drop out of the search at once.
    EXPECT_EQ(VehicleController::findPlayer(scene.rt), nullptr);
    scene.frame();
    scene.car.setActive(true);
    EXPECT_EQ(VehicleController::findPlayer(scene.rt), &scene.drive);
}

TEST(Controller, ACarOnItsRoofIsStoodUpWhereItLiesAfterThreeSeconds) {
    CarTestScene s;
    const glm::quat heading = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0));
    const glm::quat roof = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1));
    // The roll is applied first, about the car's own length, and leaves the nose where it was. The
    // 40 degree heading therefore still holds while it lies upside down.
    s.body.teleport({5.0f, 1.2f, 5.0f}, heading * roof);
    s.run(1.0f); // it drops onto its roof and lies there from here on
    const glm::vec3 lay = s.car.transform().position();
    ASSERT_LT(s.up().y, -0.99f);
    // By now 2.9 s have passed since the teleport and the car must still be on its roof. The next
    // look comes at 4.1 s, when it must stand.
    s.run(1.9f);
    EXPECT_LT(s.up().y, -0.99f);

    s.run(0.2f);
    s.run(1.0f);
    EXPECT_GT(s.up().y, 0.99f);
    EXPECT_EQ(s.drive.wheelsOnGround(), 4);
    const glm::vec3 now = s.car.transform().position();
    // Height is left out, since standing up changes it. Only a sideways shift counts as having
    // been moved.
    EXPECT_LT(glm::length(glm::vec2(now.x - lay.x, now.z - lay.z)), 0.1f);
    const glm::vec3 nose = s.car.transform().forward();
    // atan2(x, z) measures the heading from +z, the way an unturned car faces, so 40 here is the
    // heading given at the start.
    EXPECT_NEAR(glm::degrees(std::atan2(nose.x, nose.z)), 40.0f, 0.5f);
}

// The race's revive: kinematic, put at the checkpoint, dynamic again.
TEST(Controller, ARevivedCarStartsAtRestWhereItWasPut) {
    CarTestScene s;
    s.drive.input.throttle = 1.0f;
    s.run(2.0f);
    s.body.setKinematic(true);
    s.run(0.5f); // a kinematic car stays put, throttle or not
    const glm::quat facing = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // Placed through the transform while kinematic, so the physics takes up this pose instead of
    // simulating its own.
    s.car.transform().localPosition = {50.0f, 0.7f, -20.0f};
    s.car.transform().localRotation = facing;
    s.body.setKinematic(false);
    // The throttle was still full from the first phase. Left so, the car would drive off instead
    // of resting.
    s.drive.input = {};
    s.run(1.0f);
    const glm::vec3 at = s.car.transform().position();
    EXPECT_NEAR(at.x, 50.0f, 0.05f);
    EXPECT_NEAR(at.z, -20.0f, 0.05f);
    // The height at which the car settles on its wheels. It is put down at 0.7 and sinks about 5
    // cm.
    EXPECT_NEAR(at.y, 0.648f, 0.01f);
    // The speed gained in the first two seconds must not come back when the body turns dynamic
    // again.
    EXPECT_LT(glm::length(s.body.velocity()), 0.2f);
    EXPECT_EQ(s.drive.wheelsOnGround(), 4);
    s.drive.input.throttle = 1.0f;
    s.run(1.0f);
    // A quarter turn about y points the nose from +z to +x, so x grows while z stays.
    EXPECT_GT(s.car.transform().position().x, 51.5f); // it drives off the way it faces
    EXPECT_NEAR(s.car.transform().position().z, -20.0f, 0.1f);
}

// Counts the trigger reports the car's object gets.
struct Counter : Component {
    void onTriggerEnter(SceneObject& other) override { log.push_back("enter " + other.name()); }
    void onTriggerExit(SceneObject& other) override { log.push_back("exit " + other.name()); }
    std::vector<std::string> log;
};

SceneObject& zone(CarTestScene& s, const char* name, const glm::vec3& at, const glm::vec3& size) {
    SceneObject& z = s.rt.activeScene().create(name);
    z.transform().localPosition = at;
    z.add<BoxCollider>(size);
    z.add<Trigger>();
    return z;
}

TEST(Controller, TriggersMeetTheBodyNotTheWheelRays) {
    CarTestScene s;
    Counter& counter = s.car.add<Counter>();
    // A flat pad on the road under the car at the start, and a tall gate across the road.
    zone(s, "Pad", {0.0f, 0.05f, 0.0f}, {6.0f, 0.1f, 8.0f});
    // The pad tops out at y = 0.1, while the 0.7 m tall body, centred at 0.648, has its underside
    // near 0.3. Only the wheels reach down to the pad, whereas the gate stands 3 m high in the
    // body's way.
    zone(s, "Gate", {0.0f, 1.5f, 30.0f}, {10.0f, 3.0f, 1.0f});
    s.run(1.0f);
    EXPECT_NEAR(s.car.transform().position().y, 0.648f, 0.01f); // the wheels stand on the road
    EXPECT_TRUE(counter.log.empty());

    s.drive.input.throttle = 1.0f;
    // Running on to z = 50 takes the car clear of the gate, which ends at z = 30.5, so the exit
    // has been reported too.
    s.runUntil([&] { return s.car.transform().position().z > 50.0f; }, 10.0f);
    EXPECT_EQ(counter.log, (std::vector<std::string>{"enter Gate", "exit Gate"}));
}

// An elevated road: a ramp, a 15 m gap and a landing strip 5 m wide, with the ground far below.
TEST(Controller, ACarJumpsAGapAndLandsOnANarrowStripWithoutBouncingOff) {
    CarTestScene s;
    auto deck = [&](const char* name, const glm::vec3& at, const glm::vec3& size) {
        SceneObject& d = s.rt.activeScene().create(name);
        d.transform().localPosition = at;
        d.add<BoxCollider>(size);
    };
    // Both decks have their top at y = 4. The first ends at z = 40 and the second begins at z =
    // 55, which leaves the 15 m gap.
    deck("Approach", {0.0f, 3.5f, 0.0f}, {8.0f, 1.0f, 80.0f});
    deck("Landing", {0.0f, 3.5f, 95.0f}, {5.0f, 1.0f, 80.0f});
    SceneObject& ramp = s.rt.activeScene().create("Ramp");
    // The wedge is 1.2 m tall, so centred at 4.6 it stands on the deck from y = 4.0 to 5.2, with
    // its far end at the edge, z = 40.
    ramp.transform().localPosition = {0.0f, 4.6f, 35.0f};
    ramp.add<MeshCollider>(std::make_shared<Mesh>(Mesh::wedge({8.0f, 1.2f, 10.0f})));

    s.body.teleport({0.0f, 4.7f, -30.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Lets the car settle on its wheels first, so the push starts from steady contact.
    s.run(0.5f);
    s.body.setVelocity({0.0f, 0.0f, 90.0f / 3.6f});
    s.drive.input.throttle = 1.0f;
    bool landed = false;
    float highest = 0.0f;
    s.runUntil(
        [&] {
            const glm::vec3 at = s.car.transform().position();
            if (at.z > 55.0f && s.drive.wheelsOnGround() > 0)
                landed = true;
            // Height is recorded only from the first touch onwards. The flight itself goes higher
            // and would spoil the check for a bounce.
            if (landed)
                highest = std::max(highest, at.y);
            // The strip runs to z = 135, so the car is still on it when the run ends.
            return at.z > 120.0f;
        },
        8.0f);
    const glm::vec3 end = s.car.transform().position();
    EXPECT_TRUE(landed);
    EXPECT_GT(end.z, 120.0f);
    // The deck at 4.0 plus the resting height of 0.648.
    EXPECT_NEAR(end.y, 4.65f, 0.05f); // on the strip, not on the ground below
    EXPECT_LT(std::abs(end.x), 1.0f);
    EXPECT_LT(highest, 4.65f + 0.3f);
    EXPECT_GT(s.up().y, 0.99f);
}

} // namespace
} // namespace rr
