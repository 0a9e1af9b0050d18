#include "platform/input/DeviceDriving.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiQuery.h"
#include "platform/vehicle/VehicleControls.h"
#include "platform/vehicle/VehicleSettings.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace rr {
namespace {

using Pad = VehicleControls::Pad;
using Wish = DeviceDriving::Wish;

// A race screen's driving controls as the race scenes lay them out: the arrows, pedals and
// wheel bound to the controls, and the nitro button that boosts while it is held.
struct DrivingScreen {
    Runtime rt;
    SceneObject& canvas = rt.activeScene().create("Canvas");
    VehicleControls& controls = canvas.add<VehicleControls>();
    Button& nitro = button("NOS", {1100, 500, 120, 120});
    Button& brake = button("Brake", {40, 560, 120, 120});
    DeviceDriving devices;

    DrivingScreen() {
        controls.bind(button("SteerLeft", {40, 400, 100, 100}), Pad::Left);
        controls.bind(button("SteerRight", {160, 400, 100, 100}), Pad::Right);
        controls.bind(button("Throttle", {1100, 620, 120, 90}), Pad::Throttle);
        controls.bind(brake, Pad::Brake);
        nitro.onPointerDown([this] { controls.boostDown(); });
        nitro.onPointerUp([this] { controls.boostUp(); });
    }

    Button& button(const std::string& name, UiRect rect) {
        Button& b = canvas.addChild(name).add<Button>();
        b.rect = rect;
        return b;
    }
    // A panel over the whole screen, as a pause or result panel lies over the controls.
    SceneObject& coverWithPanel() {
        SceneObject& panel = rt.activeScene().create("PausePanel");
        panel.add<Image>().rect = {0, 0, 1280, 720};
        return panel;
    }
    VehicleInput apply(const Wish& wish, float seconds = 1.0f / 60.0f) {
        devices.apply(rt, wish, seconds);
        return controls.read();
    }
};

Wish keys(bool throttle, bool brake, bool left, bool right) {
    Wish w;
    w.throttle = throttle;
    w.brake = brake;
    w.left = left;
    w.right = right;
    return w;
}

TEST(DeviceDriving, KeysPressThePadsOnlyWhileTheDrivingControlsShow) {
    DrivingScreen s;
    VehicleInput in = s.apply(keys(true, false, true, false));
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.steer, -1.0f);
    in = s.apply(keys(true, false, false, true));
    EXPECT_EQ(in.steer, 1.0f);
    // Both arrow keys at once cancel out.
    EXPECT_EQ(s.apply(keys(false, false, true, true)).steer, 0.0f);

    // A panel over the controls: the keys reach nothing, and what they held is let go.
    s.apply(keys(true, false, true, false));
    SceneObject& panel = s.coverWithPanel();
    in = s.apply(keys(true, false, true, false));
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.steer, 0.0f);
    // Panel gone, keys still held: the car drives again.
    panel.setActive(false);
    EXPECT_EQ(s.apply(keys(true, false, true, false)).throttle, 1.0f);

    // The race intro hides the whole canvas.
    s.canvas.setActive(false);
    s.apply(keys(true, false, true, false));
    EXPECT_FALSE(s.controls.held(Pad::Throttle));
    EXPECT_FALSE(s.controls.held(Pad::Left));
}

TEST(DeviceDriving, ReleasingAKeyLeavesAFingersPressAlone) {
    DrivingScreen s;
    s.brake.pointerDown(); // a finger on the brake pedal
    s.apply(keys(false, true, false, false));
    s.apply(keys(false, false, false, false));
    EXPECT_TRUE(s.controls.held(Pad::Brake));
    s.apply(keys(true, false, false, false));
    s.devices.releaseAll();
    EXPECT_FALSE(s.controls.held(Pad::Throttle));
    EXPECT_TRUE(s.controls.held(Pad::Brake));
}

TEST(DeviceDriving, WhatTheDevicesHeldIsLetGoOnceTheyAskForNothing) {
    struct Case {
        const char* what;
        Wish wish;
    };
    Wish trigger;
    trigger.throttleAxis = 0.6f;
    Wish brakeTrigger;
    brakeTrigger.brakeAxis = 0.4f;
    Wish stick;
    stick.stick = -0.3f;
    Wish nitro;
    nitro.nitro = true;
    const Case cases[] = {
        {"the throttle key", keys(true, false, false, false)},
        {"the brake key", keys(false, true, false, false)},
        {"the left key", keys(false, false, true, false)},
        {"the right key", keys(false, false, false, true)},
        {"the throttle trigger", trigger},
        {"the brake trigger", brakeTrigger},
        {"the stick", stick},
        {"the nitro key", nitro},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrivingScreen s;
        const VehicleInput held = s.apply(c.wish);
        EXPECT_TRUE(held.throttle > 0.0f || held.brake > 0.0f || held.steer != 0.0f || held.boost);
        const VehicleInput after = s.apply({});
        EXPECT_EQ(after.throttle, 0.0f);
        EXPECT_EQ(after.brake, 0.0f);
        EXPECT_EQ(after.steer, 0.0f);
        EXPECT_FALSE(after.boost);
        for (Pad pad : {Pad::Left, Pad::Right, Pad::Throttle, Pad::Brake})
            EXPECT_FALSE(s.controls.held(pad));
        EXPECT_FALSE(s.nitro.held());
    }
}

TEST(DeviceDriving, InTiltAndWheelSteeringTheKeysTurnGraduallyAndTheStickAsFarAsPushed) {
    for (bool tilt : {true, false}) {
        SCOPED_TRACE(tilt ? "tilt" : "wheel");
        DrivingScreen s;
        VehicleSettings::of(s.rt).steerByTilt = tilt;
        VehicleSettings::of(s.rt).steerByWheel = !tilt;
        EXPECT_NEAR(s.apply(keys(false, false, true, false), 0.1f).steer, -0.3f, 1e-4f);
        EXPECT_NEAR(s.apply(keys(false, false, true, false), 0.1f).steer, -0.6f, 1e-4f);
        EXPECT_EQ(s.apply(keys(false, false, true, false), 0.5f).steer, -1.0f);
        // Over to the other side: through the middle at the faster centring rate.
        EXPECT_NEAR(s.apply(keys(false, false, false, true), 0.1f).steer, -0.5f, 1e-4f);
        EXPECT_NEAR(s.apply(keys(false, false, false, false), 0.05f).steer, -0.25f, 1e-4f);
        EXPECT_EQ(s.apply(keys(false, false, false, false), 0.1f).steer, 0.0f);
        EXPECT_FALSE(s.controls.held(Pad::Left)); // the arrows are not what steers here

        Wish stick;
        stick.stick = 0.45f;
        EXPECT_FLOAT_EQ(s.apply(stick).steer, 0.45f);

        // Once the devices let go, they leave the touch wheel and the tilt to their owners.
        s.apply({}, 1.0f);
        s.controls.setWheel(0.8f);
        s.controls.setTilt(0.8f);
        EXPECT_FLOAT_EQ(s.apply({}).steer, 0.8f);
    }
}

TEST(DeviceDriving, AnOrientationSensorSteersInTiltSteeringUnlessAKeyOrTheStickDoes) {
    struct Case {
        const char* what;
        bool tiltSteering;
        float sensor;
        bool leftKey;
        float stick;
        float steer; // after one 0.1 s frame
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"the sensor's turn", true, 0.4f, false, 0.0f, 0.4f},
        {"past full lock", true, -1.7f, false, 0.0f, -1.0f},
        {"a reading that is no number holds the middle", true, nan, false, 0.0f, 0.0f},
        {"a key turns gradually over it", true, 0.9f, true, 0.0f, -0.3f},
        {"the stick over it", true, 0.9f, false, -0.45f, -0.45f},
        {"the wheel's steering ignores it", false, 0.4f, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrivingScreen s;
        VehicleSettings::of(s.rt).steerByTilt = c.tiltSteering;
        VehicleSettings::of(s.rt).steerByWheel = !c.tiltSteering;
        Wish wish = keys(false, false, c.leftKey, false);
        wish.stick = c.stick;
        wish.tilt = c.sensor;
        EXPECT_NEAR(s.apply(wish, 0.1f).steer, c.steer, 1e-4f);
    }
    // The sensor going quiet (the page lost it) lets the steering come back to the middle.
    DrivingScreen s;
    VehicleSettings::of(s.rt).steerByTilt = true;
    Wish tilted;
    tilted.tilt = 1.0f;
    s.apply(tilted);
    EXPECT_NEAR(s.apply({}, 0.1f).steer, 0.5f, 1e-4f);
}

TEST(DeviceDriving, AControllerDrivesAsFarAsItsTriggersAndStickArePushed) {
    DrivingScreen s;
    Wish pad;
    pad.throttleAxis = 0.6f;
    pad.stick = -0.3f;
    VehicleInput in = s.apply(pad);
    EXPECT_FLOAT_EQ(in.throttle, 0.6f);
    EXPECT_FLOAT_EQ(in.steer, -0.3f);
    pad.throttleAxis = 0.0f;
    pad.brakeAxis = 2.0f; // a wild reading stays in range
    pad.right = true;     // the d-pad wins over the stick
    in = s.apply(pad);
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.brake, 1.0f);
    EXPECT_EQ(in.steer, 1.0f);
    in = s.apply({});
    EXPECT_EQ(in.brake, 0.0f);
    EXPECT_EQ(in.steer, 0.0f);
}

TEST(DeviceDriving, TheNitroKeyHoldsTheNitroButtonWhileItShows) {
    DrivingScreen s;
    Wish boost;
    boost.nitro = true;
    EXPECT_TRUE(s.apply(boost).boost);
    EXPECT_TRUE(s.nitro.held());
    EXPECT_FALSE(s.apply({}).boost);
    EXPECT_FALSE(s.nitro.held());

    // Hidden while held (the nitro ran out): let go, and not pressed again while hidden.
    s.apply(boost);
    s.nitro.object().setActive(false);
    s.apply(boost);
    EXPECT_FALSE(s.controls.pressing);
    s.apply(boost);
    EXPECT_FALSE(s.controls.pressing);

    // Shown again with the key still down: it takes the button again.
    s.nitro.object().setActive(true);
    EXPECT_TRUE(s.apply(boost).boost);
    s.coverWithPanel();
    EXPECT_FALSE(s.apply(boost).boost);
}

TEST(DeviceDriving, ADrivingScreenOfAnyNamesIsDrivenThroughItsOwnPads) {
    // Free drive names its pads in its own way; the devices find them through the controls.
    Runtime rt;
    SceneObject& canvas = rt.activeScene().create("Racer");
    VehicleControls& controls = canvas.add<VehicleControls>();
    const std::pair<const char*, Pad> pads[] = {{"left", Pad::Left},
                                                {"right", Pad::Right},
                                                {"brake", Pad::Brake},
                                                {"accelarator", Pad::Throttle}};
    float x = 40.0f;
    for (const auto& [name, pad] : pads) {
        Button& b = canvas.addChild(name).add<Button>();
        b.rect = {x, 560, 120, 120};
        controls.bind(b, pad);
        x += 300.0f;
    }
    DeviceDriving devices;
    devices.apply(rt, keys(true, false, false, true), 1.0f / 60.0f);
    EXPECT_EQ(controls.read().throttle, 1.0f);
    EXPECT_EQ(controls.read().steer, 1.0f);
}

TEST(DeviceDriving, UnderACoachMarkOnlyThePointedControlTakesTheKeys) {
    DrivingScreen s;
    Image& picture = *s.coverWithPanel().get<Image>();
    std::vector<Button*> pedal = UiQuery::pressableButtons(s.rt, "Throttle");
    ASSERT_EQ(pedal.size(), 1u);
    picture.spotlight = pedal.front();
    VehicleInput in = s.apply(keys(true, true, true, false));
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.brake, 0.0f) << "the brake is under the picture";
    EXPECT_EQ(in.steer, 0.0f);
    Wish boost;
    boost.nitro = true;
    EXPECT_FALSE(s.apply(boost).boost);

    // The next step points at the nitro button alone: Space boosts, Up drives nothing.
    picture.spotlight = &s.nitro;
    boost.throttle = true;
    in = s.apply(boost);
    EXPECT_TRUE(in.boost);
    EXPECT_EQ(in.throttle, 0.0f);
}

} // namespace
} // namespace rr
