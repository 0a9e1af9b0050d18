/*
 * Drives a simulated car through the script commands "input" and "drive" and checks who controls
 * it after each. The tests share one fixture: a road that is there from the start, and a car added
 * only where a test calls addCar. Each call of run parses and plays a separate script on the same
 * runtime, so the car keeps its place and speed from one script to the next.
 */
#include "app/HeadlessFrontEnd.h"
#include "app/ScriptDriver.h"
#include "app/ScriptParser.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <sstream>

namespace rr {
namespace {

// A flat road and, when asked for, the player's car on it with an autopilot that is off.
struct DriveFixture : ::testing::Test {
    Runtime rt;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::inMemory();
    HeadlessFrontEnd frontEnd{rt};
    std::ostringstream out;

    DriveFixture() {
        SceneObject& road = rt.activeScene().create("Road");
        road.transform().localPosition = {0.0f, -0.5f, 0.0f};
        road.add<BoxCollider>(glm::vec3(400.0f, 1.0f, 400.0f));
    }

    // Tag, body, controller and autopilot are all set up between beginBuild and endBuild, with the
    // autopilot already off when the build ends. The commands look the car up by its "Player" tag.
    VehicleController& addCar() {
        rt.beginBuild();
        SceneObject& car = rt.activeScene().create("Car");
        car.setTag("Player");
        car.transform().localPosition = {0.0f, 0.7f, 0.0f};
        car.add<BoxCollider>(glm::vec3(1.8f, 0.7f, 4.2f));
        car.add<RigidBody>(1000.0f).setCenterOfMass({0.0f, -0.35f, 0.0f});
        VehicleController& drive = car.add<VehicleController>();
        Autopilot& pilot = car.add<Autopilot>();
        // A straight line of two points, 150 units along z from where the car starts.
        pilot.setPath(DrivingLine({{{0, 0, 0}}, {{0, 0, 150}}}));
        pilot.setEnabled(false);
        rt.endBuild();
        return drive;
    }

    int run(const std::string& script) {
        auto parsed = ScriptParser(ScriptDriver::commands()).parse(script, "s.rrs");
        EXPECT_EQ(parsed.error, "");
        ScriptDriver driver(rt, *store, frontEnd, {}, out);
        return driver.run(parsed.commands, "s.rrs");
    }
};

TEST_F(DriveFixture, WithoutThePlayersCarTheCommandsFailAndSayWhy) {
    // The third line gets the range message although there is no car either, so the value is
    // checked before the car is looked up. A failed command does not stop the script, as the lines
    // after it are still reported.
    EXPECT_EQ(run("drive on\ninput throttle 1\ninput steer -1.5\n"), 1);
    EXPECT_EQ(out.str(), "s.rrs:1: expected a car tagged \"Player\" with a vehicle controller, "
                         "found none\n"
                         "s.rrs:2: expected a car tagged \"Player\" with a vehicle controller, "
                         "found none\n"
                         "s.rrs:3: expected steer from -1 to 1, found -1.5\n"
                         "1 passed, 3 failed\n");
}

TEST_F(DriveFixture, InputDrivesByHandAndDriveHandsTheCarToTheAutopilotAndBack) {
    VehicleController& car = addCar();
    EXPECT_EQ(run("input throttle 1\ninput steer 0.25\nwait 2\n"), 0);
    EXPECT_EQ(car.inputSource, InputSource::Script);
    EXPECT_EQ(car.input.throttle, 1.0f);
    EXPECT_EQ(car.input.steer, 0.25f);
    EXPECT_GT(car.speed(), 30.0f);

    // The car was steering by hand at 0.25 until now, so the autopilot has to bring it back. It
    // must reach the end of the line within 12 seconds and stand less than 5 units to its side.
    EXPECT_EQ(run("drive on\nwait 12\n"), 0);
    const Autopilot& pilot = *car.object().get<Autopilot>();
    EXPECT_TRUE(pilot.finished());
    EXPECT_LT(pilot.place().offset, 5.0f);

    EXPECT_EQ(run("drive off\n"), 0);
    EXPECT_FALSE(pilot.enabled());
    // Control goes back to the normal controls, not to the script that drove before, and the
    // throttle reads 0.
    EXPECT_EQ(car.inputSource, InputSource::Controls);
    EXPECT_EQ(car.input.throttle, 0.0f);
    // The car exists this time, so the command fails because of the value 2.
    EXPECT_EQ(run("input brake 2\n"), 1);
}

} // namespace
} // namespace rr
