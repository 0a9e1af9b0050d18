/*
 * Runs a car scene frame by frame and checks three things: what the on-screen controls write into
 * the car's input, that the settings live with the runtime, and where the cameras stand and look.
 * Each test changes a control, a setting or the car's drive, lets frames run, and then reads the
 * result. The order matters, since the controls' steering and throttle are checked on the car
 * after a frame, while letting go is checked at once.
 */
#include "CarTestScene.h"

#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/ControlsCanvas.h"
#include "platform/vehicle/FinishCamera.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/RaceCamera.h"
#include "platform/vehicle/VehicleControls.h"
#include "platform/vehicle/VehicleSettings.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

using test::CarTestScene;
using Pad = VehicleControls::Pad;

// The base is built first and the references follow in declaration order, so the canvas exists
// before anything is added to it. The controls sit on a child of the board's object, where
// board.controls() is expected to find them.
struct ControlsScene : CarTestScene {
    SceneObject& canvas = rt.activeScene().create("Canvas");
    ControlsCanvas& board = canvas.add<ControlsCanvas>("DrivingControls");
    VehicleControls& controls = canvas.addChild("Racer").add<VehicleControls>();
};

TEST(VehicleControls, DriveThePlayersCarWithWhatTheSettingsChoose) {
    ControlsScene s;
    EXPECT_EQ(s.canvas.tag(), "DrivingControls");
    EXPECT_EQ(s.board.controls(), &s.controls);
    VehicleSettings& settings = VehicleSettings::of(s.rt);
    SceneObject& gas = s.canvas.addChild("accelarator");
    s.controls.bind(gas.add<Button>(), Pad::Throttle);
    // All three steering sources hold different values at once, so the steer that arrives shows
    // which one was chosen: -1 for the pad, -0.7 for tilt, 0.4 for the wheel.
    s.controls.press(Pad::Left);
    s.controls.setWheel(0.4f);
    s.controls.setTilt(-0.7f);
    gas.get<Button>()->pointerDown();

    struct Case {
        bool tilt;
        bool wheel;
        float steer;
    };
    for (const Case& c :
         {Case{false, false, -1.0f}, Case{true, false, -0.7f}, Case{false, true, 0.4f}}) {
        settings.steerByTilt = c.tilt;
        settings.steerByWheel = c.wheel;
        s.frame();
        EXPECT_EQ(s.drive.input.steer, c.steer);
        EXPECT_EQ(s.drive.input.throttle, 1.0f);
    }

    s.controls.boostDown();
    s.frame();
    EXPECT_TRUE(s.controls.pressing);
    EXPECT_TRUE(s.drive.input.boost);
    s.controls.boostUp();
    EXPECT_FALSE(s.controls.pressing);

    // A driver that took the car keeps it; the controls wait.
    s.drive.takeInput(InputSource::Script);
    // The gas button is still down and would give throttle 1 and brake 0, so a brake still at 0.3
    // after the frame shows that the controls wrote nothing.
    s.drive.input = {0.0f, 0.3f, 0.0f, false};
    s.frame();
    EXPECT_EQ(s.drive.input.brake, 0.3f);
    s.drive.releaseInput(InputSource::Script);
    s.frame();
    EXPECT_EQ(s.drive.input.throttle, 1.0f);

    // Hiding the controls lets go of everything.
    s.canvas.setActive(false);
    // No frame runs after hiding, so the pad and the throttle must be let go within setActive
    // itself.
    EXPECT_FALSE(s.controls.held(Pad::Left));
    EXPECT_EQ(s.drive.input.throttle, 0.0f);
}

TEST(VehicleSettings, BelongToTheRuntimeAndOutliveASceneReload) {
    Runtime rt;
    rt.catalogue().add("Race", [](Scene&) {});
    rt.startWith("Race");
    VehicleSettings::of(rt).steerByWheel = true;
    rt.reloadScene();
    rt.frame(1.0f / 60.0f);
    EXPECT_TRUE(VehicleSettings::of(rt).steerByWheel);
    // Comparing addresses shows that of() returns the very object the runtime holds as its
    // service.
    EXPECT_EQ(&VehicleSettings::of(rt), rt.service<VehicleSettings>());
}

TEST(Cameras, FollowTheCarAtTheDistanceTheNitroWrites) {
    CarTestScene s;
    s.drive.setup.cameraDistance = 7.0f;
    SceneObject& rig = s.rt.activeScene().create("RaceCamera");
    Camera& lens = rig.add<Camera>();
    FollowCamera& follow = rig.add<FollowCamera>();
    RaceCamera& race = rig.add<RaceCamera>();
    SceneObject& finish = s.rt.activeScene().create("FinishCamera");
    finish.transform().localPosition = {10.0f, 3.0f, 60.0f};
    finish.add<FinishCamera>();

    s.frame();
    EXPECT_EQ(follow.distance, 7.0f); // the car's own camera distance
    s.drive.input.throttle = 1.0f;
    s.run(4.0f);
    // Measured on the ground plane, so the camera's height over the car does not count towards the
    // distance.
    auto behind = [&] {
        const glm::vec3 d = s.car.transform().position() - rig.transform().position();
        return glm::length(glm::vec2(d.x, d.z));
    };
    EXPECT_NEAR(behind(), follow.distance, 1.5f);
    EXPECT_GT(lens.fieldOfView, race.baseFieldOfView + 3.0f);

    // The nitro pulls the camera back a little each frame.
    for (int i = 0; i < 45; ++i) {
        follow.distance += 0.11f;
        s.frame();
    }
    // 7 + 45 * 0.11 = 11.95. This holds only if the camera leaves distance alone after taking the
    // car's 7; setting it again each frame would lose the added steps.
    EXPECT_NEAR(follow.distance, 7.0f + 45 * 0.11f, 1e-3f);
    s.run(1.0f);
    EXPECT_NEAR(behind(), follow.distance, 1.5f);

    // Looking along +z, the camera sees the car ahead of it; the finish camera turns to it.
    const glm::vec3 toCar =
        glm::normalize(s.car.transform().position() - rig.transform().position());
    // Both vectors have unit length, so a dot product above 0.95 means the car is within about 18
    // degrees of the line of sight.
    EXPECT_GT(glm::dot(rig.transform().forward(), toCar), 0.95f);
    const glm::vec3 fromFinish =
        glm::normalize(s.car.transform().position() - finish.transform().position());
    EXPECT_GT(glm::dot(finish.transform().forward(), fromFinish), 0.95f);
    EXPECT_EQ(finish.transform().position(), glm::vec3(10.0f, 3.0f, 60.0f));
}

} // namespace
} // namespace rr
