/*
 * Checks that keys and a game controller drive the car through the on-screen buttons of a race.
 * DrivingControls builds those buttons in a scene, and the tests push key, window or controller
 * input, run frames, and then read the vehicle controls. Input takes effect in a frame, so a check
 * comes after the frames that follow its input.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleControls.h"
#include "tests/window/WindowFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace rr::test {
namespace {

using Pad = VehicleControls::Pad;

// The click callback keeps a pointer to this object, so it must not move or go away while the
// button can still be clicked.
struct Presses {
    int clicks = 0;
    void watch(Button& b) {
        b.onClick([this] { ++clicks; });
    }
};

// A race screen's controls: arrows and pedals bound to the controls, the nitro button and
// the pause button.
struct DrivingControls {
    // Null until build() runs inside start(). The scene owns what these point to.
    VehicleControls* controls = nullptr;
    Button* nitro = nullptr;
    SceneObject* canvas = nullptr;
    Presses paused;

    void build(Scene& s) {
        canvas = &s.create("Canvas");
        controls = &canvas->add<VehicleControls>();
        auto button = [&](const char* name, UiRect rect) -> Button& {
            Button& b = canvas->addChild(name).add<Button>();
            b.rect = rect;
            return b;
        };
        controls->bind(button("SteerLeft", {40, 400, 100, 100}), Pad::Left);
        controls->bind(button("SteerRight", {160, 400, 100, 100}), Pad::Right);
        controls->bind(button("Throttle", {1100, 600, 120, 100}), Pad::Throttle);
        controls->bind(button("Brake", {40, 600, 120, 100}), Pad::Brake);
        // Nitro is not bound to a pad like the others: it boosts through the button's own pointer
        // events. A key or controller button that works it therefore has to press and release the
        // button itself.
        nitro = &button("NOS", {1100, 450, 120, 120});
        nitro->onPointerDown([this] { controls->boostDown(); });
        nitro->onPointerUp([this] { controls->boostUp(); });
        Button& pause = button("Paus", {1180, 20, 80, 80});
        pause.back = true;
        paused.watch(pause);
    }
};

using KeyboardDrivingTest = WindowTest;

TEST_F(KeyboardDrivingTest, ArrowsAndWasdDriveAndSpaceHoldsTheNitroButton) {
    DrivingControls screen;
    start([&](Scene& s) { screen.build(s); });
    frames(1);
    pushKey(SDL_KEYDOWN, SDLK_UP, SDL_SCANCODE_UP);
    pushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    frames(1);
    EXPECT_EQ(screen.controls->read().throttle, 1.0f);
    EXPECT_EQ(screen.controls->read().steer, -1.0f);
    // The up arrow stays down while A is released, so steering has to return to 0 without the
    // throttle being touched.
    pushKey(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A);
    pushKey(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE);
    frames(1);
    EXPECT_EQ(screen.controls->read().steer, 0.0f);
    EXPECT_TRUE(screen.nitro->held());
    EXPECT_TRUE(screen.controls->read().boost);
    pushKey(SDL_KEYUP, SDLK_SPACE, SDL_SCANCODE_SPACE);
    pushKey(SDL_KEYUP, SDLK_UP, SDL_SCANCODE_UP);
    frames(1);
    EXPECT_FALSE(screen.nitro->held());
    EXPECT_EQ(screen.controls->read().throttle, 0.0f);

    // Esc presses the pause button.
    tapKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(screen.paused.clicks, 1);
}

TEST_F(KeyboardDrivingTest, KeysDriveNothingWhileThePanelCoversTheControlsOrFocusIsLost) {
    DrivingControls screen;
    SceneObject* panel = nullptr;
    start([&](Scene& s) {
        screen.build(s);
        panel = &s.create("Panel");
        // As large as the 1280 x 720 frame, so it covers all the controls once it is active.
        panel->add<Image>().rect = {0, 0, 1280, 720};
        panel->setActive(false);
    });
    frames(1);
    pushKey(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W);
    frames(1);
    EXPECT_TRUE(screen.controls->held(Pad::Throttle));
    panel->setActive(true);
    frames(1);
    EXPECT_FALSE(screen.controls->held(Pad::Throttle));
    panel->setActive(false);
    frames(1);
    // W was pushed down once and not again, so the throttle coming back shows that the key still
    // counts as down while the panel merely blocks it.
    EXPECT_TRUE(screen.controls->held(Pad::Throttle));
    // The key's release can go to another window: losing focus lets go.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(1);
    // No key-up was pushed, so only the loss of focus can have let the throttle go.
    EXPECT_FALSE(screen.controls->held(Pad::Throttle));
}

TEST_F(KeyboardDrivingTest, AControllersTriggersStickAndButtonsDriveThroughTheSameControls) {
    DrivingControls screen;
    start([&](Scene& s) { screen.build(s); });
    Gamepads& pads = devices->gamepads;
    pads.connect(7, "Test pad");
    // A trigger is passed on by degree: half pulled reads as a throttle of 0.5, where a key gives
    // the full 1.0.
    pads.setAxis(7, GamepadAxis::RightTrigger, 0.5f);
    pads.setAxis(7, GamepadAxis::LeftX, 0.1f); // inside the dead zone
    pads.setButton(7, GamepadButton::South, true);
    frames(2);
    EXPECT_FLOAT_EQ(screen.controls->read().throttle, 0.5f);
    EXPECT_EQ(screen.controls->read().steer, 0.0f);
    EXPECT_TRUE(screen.nitro->held());
    pads.setAxis(7, GamepadAxis::LeftX, -1.0f);
    pads.setButton(7, GamepadButton::South, false);
    pads.setButton(7, GamepadButton::Start, true);
    // Start stays down for both frames, so a press counted per frame would give 2 clicks below.
    frames(2);
    EXPECT_EQ(screen.controls->read().steer, -1.0f);
    EXPECT_FALSE(screen.nitro->held());
    // Start held down is one press.
    EXPECT_EQ(screen.paused.clicks, 1);
}

} // namespace
} // namespace rr::test
