/*
 * Pushes made-up finger, mouse and focus events, and a virtual game controller, through a real
 * window and checks what the input services, buttons and scripts make of them. Pushed events wait
 * in SDL's queue until the next frame, so each test pushes, runs frames and only then looks.
 * Touches are read from the pointer service, button reactions from counters, and the news that the
 * player stepped away from a script that notes the reason and the frame it came in.
 */
#include "platform/input/FocusPause.h"
#include "platform/input/Gamepads.h"
#include "platform/input/PointerInput.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "tests/window/WindowFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rr::test {
namespace {

using Phase = PointerInput::Phase;

// The callbacks hold a pointer to this object, so it must not be moved or copied once it watches a
// button, and must outlive the last callback.
struct Presses {
    int downs = 0;
    int ups = 0;
    int clicks = 0;
    void watch(Button& button) {
        button.onPointerDown([this] { ++downs; });
        button.onPointerUp([this] { ++ups; });
        button.onClick([this] { ++clicks; });
    }
};

// The rectangle is x, y, width, height in reference-frame units, the same units the push helpers
// take.
Button& addButton(Scene& scene, const std::string& name, UiRect rect) {
    auto& button = scene.create(name).add<Button>();
    button.rect = rect;
    return button;
}

// A script that stands in for the race: it pauses when told the player stepped away.
struct PauseOnStepAway : Component {
    std::vector<FocusPause::Reason> told;
    // Stays -1 until the first telling, then holds the number of onFrame calls finished by that
    // moment.
    int frameWhenTold = -1;
    void onCreate() override {
        // Listening is tied to this component, so it ends when the component's scene goes; the
        // focus test checks that no listener is left.
        runtime().service<FocusPause>()->listen(*this, [this](FocusPause::Reason r) {
            told.push_back(r);
            frameWhenTold = frameCount;
        });
    }
    void onFrame() override { ++frameCount; }
    int frameCount = 0;
};

using WindowInputTest = WindowTest;

TEST_F(WindowInputTest, EachFingerWorksTheWidgetsOnItsOwnAndIsATouchForScripts) {
    Presses play;
    Presses other;
    Button* playButton = nullptr;
    start([&](Scene& s) {
        playButton = &addButton(s, "Play", {100, 100, 200, 80});
        play.watch(*playButton);
        other.watch(addButton(s, "Other", {800, 100, 200, 80}));
    });
    const PointerInput& touches = devices->pointer;
    frames(1);

    // Inside Play, which spans 100 to 300 across and 100 to 180 down.
    pushFinger(SDL_FINGERDOWN, 11, {150, 140});
    frames(1);
    EXPECT_EQ(play.downs, 1);
    ASSERT_EQ(touches.touchCount(), 1);
    EXPECT_EQ(touches.touches()[0].phase, Phase::Began);
    EXPECT_NEAR(touches.touches()[0].position.x, 150.0f, 1.0f);

    // A second finger presses another button while the first holds its own (the pedal and
    // the nitro on a phone).
    pushFinger(SDL_FINGERDOWN, 12, {850, 140});
    // Moves 180 - 150 = 30 units to the right and stays on the button, so Play remains held while
    // the other finger presses.
    pushFinger(SDL_FINGERMOTION, 11, {180, 140});
    frames(1);
    EXPECT_EQ(other.downs, 1);
    EXPECT_TRUE(playButton->held());
    ASSERT_EQ(touches.touchCount(), 2);
    EXPECT_EQ(touches.touches()[0].phase, Phase::Moved);
    EXPECT_NEAR(touches.touches()[0].deltaPosition.x, 30.0f, 1.0f);
    // Only finger 11 moved, so the axis is its 30 units times the sensitivity; the finger that
    // just landed adds nothing.
    EXPECT_NEAR(touches.axisX(), 30.0f * PointerInput::axisSensitivity, 0.1f);

    pushFinger(SDL_FINGERUP, 11, {180, 140});
    pushFinger(SDL_FINGERUP, 12, {850, 140});
    frames(1);
    EXPECT_EQ(play.clicks, 1);
    EXPECT_EQ(other.clicks, 1);
    // An ended touch stays readable for one frame so that scripts can see it, and is gone in the
    // next.
    EXPECT_EQ(touches.touches()[0].phase, Phase::Ended);
    frames(1);
    EXPECT_EQ(touches.touchCount(), 0);

    // The mouse SDL makes up from a touch is not a second press.
    SDL_Event made{};
    made.type = SDL_MOUSEBUTTONDOWN;
    made.button.windowID = window.id();
    // This id is how SDL marks a mouse event made from a touch. The press lands on Play, so
    // without the filter `downs` would become 2.
    made.button.which = SDL_TOUCH_MOUSEID;
    made.button.button = SDL_BUTTON_LEFT;
    made.button.x = 150;
    made.button.y = 140;
    ASSERT_EQ(SDL_PushEvent(&made), 1);
    frames(1);
    EXPECT_EQ(play.downs, 1);
}

TEST_F(WindowInputTest, TheMouseHeldIsOneFingerAndMovedFreeOnlyTurnsTheAxis) {
    start([](Scene&) {});
    const PointerInput& touches = devices->pointer;
    frames(1);
    pushMouse(SDL_MOUSEMOTION, {600, 300});
    frames(1);
    // Moving with no button down makes no touch, so scripts do not mistake hovering for a finger.
    EXPECT_EQ(touches.touchCount(), 0);
    press({600, 300});
    frames(1);
    ASSERT_EQ(touches.touchCount(), 1);
    EXPECT_EQ(touches.touches()[0].fingerId, PointerInput::mouseFinger);
    pushMouse(SDL_MOUSEMOTION, {640, 300});
    frames(1);
    EXPECT_EQ(touches.touches()[0].phase, Phase::Moved);
    // From 600 to 640 is 40 units, scaled as a finger's movement is.
    EXPECT_NEAR(touches.axisX(), 40.0f * PointerInput::axisSensitivity, 0.1f);
    release({640, 300});
    // As with a finger, the end may be reported in one frame, so the touch is only sure to be gone
    // after the next.
    frames(2);
    EXPECT_EQ(touches.touchCount(), 0);
}

TEST_F(WindowInputTest, LosingFocusLetsGoAndTellsTheGameInsideItsNextFrame) {
    Presses play;
    PauseOnStepAway* race = nullptr;
    Button* button = nullptr;
    start([&](Scene& s) {
        button = &addButton(s, "Play", {100, 100, 200, 80});
        play.watch(*button);
        race = &s.create("Race").add<PauseOnStepAway>();
    });
    frames(1);
    press(centreOf(*button));
    frames(1);
    ASSERT_TRUE(button->held());

    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(1);
    ASSERT_EQ(race->told.size(), 1u);
    EXPECT_EQ(race->told[0], FocusPause::Reason::FocusLost);
    // Two frames have run their scripts by now, the first and the one with the press. Telling the
    // listener after this frame's scripts would give 3.
    EXPECT_EQ(race->frameWhenTold, 2) << "as input, before the frame's scripts ran";
    EXPECT_FALSE(button->held());
    // The button gets its release but no click, and scripts see Canceled instead of Ended, so
    // losing focus never counts as a finished press.
    EXPECT_EQ(play.ups, 1);
    ASSERT_EQ(devices->pointer.touchCount(), 1);
    EXPECT_EQ(devices->pointer.touches()[0].phase, Phase::Canceled);
    release(centreOf(*button));
    frames(1);
    EXPECT_EQ(play.clicks, 0) << "the press was let go with the focus";

    // Gone with its scene: a later loss tells nobody and breaks nothing.
    runtime->loadScene("Other");
    // The scene changes in this frame, so `race` and `button` point at destroyed objects from here
    // on and must not be used.
    frames(1);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(1);
    EXPECT_EQ(devices->focusPause.listeners(), 0u);
}

// A game controller as SDL's virtual joystick: plugged in, pressed, then pulled out mid-race.
TEST_F(WindowInputTest, AGameControllerIsRecordedAndPullingItOutPausesTheGame) {
    PauseOnStepAway* race = nullptr;
    start([&](Scene& s) { race = &s.create("Race").add<PauseOnStepAway>(); });
    // SDL drops a pad's presses while no window of the game has the focus, and the offscreen
    // window never has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // Closes and detaches the pad on every way out, including a failed assertion or a skip, so
    // that it does not stay plugged in for later tests.
    struct Unplug {
        int index;
        SDL_Joystick* handle = nullptr;
        ~Unplug() {
            if (handle)
                SDL_JoystickClose(handle);
            SDL_JoystickDetachVirtual(index);
        }
    } pad{index};
    if (!SDL_IsGameController(index))
        GTEST_SKIP() << "SDL gives its virtual joystick no controller mapping here";
    frames(2);
    const Gamepads& pads = devices->gamepads;
    ASSERT_EQ(pads.connected().size(), 1u);

    // SDL sets virtual buttons and axes through an open joystick handle, so the test opens its
    // own. The new values show at SDL's next joystick update, hence the frames that follow.
    pad.handle = SDL_JoystickOpen(index);
    ASSERT_NE(pad.handle, nullptr) << SDL_GetError();
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    // 32767 is the top of SDL's axis range and should read as 1.0.
    SDL_JoystickSetVirtualAxis(pad.handle, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(pad.handle, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    frames(2);
    ASSERT_NE(pads.first(), nullptr);
    EXPECT_TRUE(pads.first()->button(GamepadButton::South));
    EXPECT_FALSE(pads.first()->button(GamepadButton::East));
    EXPECT_NEAR(pads.first()->axis(GamepadAxis::LeftX), 1.0f, 0.01f);
    EXPECT_NEAR(pads.first()->axis(GamepadAxis::RightTrigger), 1.0f, 0.01f);
    // Using the pad is not stepping away; only pulling it out may tell the script.
    EXPECT_TRUE(race->told.empty());

    SDL_JoystickClose(pad.handle);
    // Cleared so that the guard does not close the same handle a second time.
    pad.handle = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    frames(2);
    EXPECT_TRUE(pads.connected().empty());
    // Two frames have passed since the pad went, yet the script is told once.
    ASSERT_EQ(race->told.size(), 1u);
    EXPECT_EQ(race->told[0], FocusPause::Reason::GamepadRemoved);
}

} // namespace
} // namespace rr::test
