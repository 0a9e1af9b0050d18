/*
 * Feeds PlayerInput key names, focus changes and the typing flag, then reads the driving wish, a
 * count of back presses and a count of full-screen toggles. The back count is read after a frame
 * has run, while the wish and the toggle respond to the event itself.
 */
#include "platform/input/InputDevices.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace rr {
namespace {

// What the keys ask for, and what Esc and F11 do, without a window.
struct Keys : testing::Test {
    Runtime rt;
    InputDevices devices;
    PlayerInput& input = devices.player;
    int backs = 0;
    int toggles = 0;
    // The fixture keeps the owning pointer, so a test can drop it to stand for a window that has
    // closed.
    std::shared_ptr<const std::function<void()>> toggle =
        std::make_shared<const std::function<void()>>([this] { ++toggles; });

    void SetUp() override {
        devices.provideTo(rt);
        Button& back = rt.activeScene().create("Back").add<Button>();
        back.rect = {0, 0, 100, 60};
        back.back = true;
        back.onClick([this] { ++backs; });
        input.setFullscreenToggle(toggle);
    }
    void frame() {
        input.beginFrame(rt);
        rt.frame(1.0f / 60.0f);
    }
};

TEST_F(Keys, ArrowsAndWasdAskToDriveAndUnknownNamesChangeNothing) {
    EXPECT_TRUE(input.keyDown(rt, "W"));
    EXPECT_TRUE(input.keyDown(rt, "Left"));
    EXPECT_TRUE(input.keyDown(rt, "Space"));
    EXPECT_FALSE(input.keyDown(rt, "w")) << "SDL names letters in capitals";
    EXPECT_FALSE(input.keyDown(rt, "Keypad 8"));
    // With no gamepad passed in, the wish comes from the keys alone.
    DeviceDriving::Wish w = input.wish(nullptr);
    EXPECT_TRUE(w.throttle && w.left && w.nitro);
    EXPECT_FALSE(w.brake || w.right);
    input.keyUp(rt, "W");
    EXPECT_FALSE(input.wish(nullptr).throttle);
    EXPECT_TRUE(input.wish(nullptr).left);
}

TEST_F(Keys, WhileTypingKeysAreTextAndEscIsTheFieldsButF11StillToggles) {
    input.setTyping(true);
    input.keyDown(rt, "Up");
    input.keyDown(rt, "Escape");
    input.keyDown(rt, "F11");
    frame();
    EXPECT_FALSE(input.wish(nullptr).throttle);
    EXPECT_EQ(backs, 0);
    EXPECT_EQ(toggles, 1);
    input.setTyping(false);
    // Escape went down while typing, so it must come up before another press counts as new.
    input.keyUp(rt, "Escape");
    input.keyDown(rt, "Escape");
    input.keyDown(rt, "Escape"); // held down: no second press
    frame();
    EXPECT_EQ(backs, 1);
    // The window that set the toggle is gone: F11 does nothing.
    toggle.reset();
    input.keyDown(rt, "F11");
    EXPECT_EQ(toggles, 1);
}

TEST_F(Keys, AfterFocusIsLostNothingDrivesUntilAKeySaysItIsBack) {
    devices.gamepads.connect(3, "pad");
    devices.gamepads.setAxis(3, GamepadAxis::RightTrigger, 1.0f);
    input.keyDown(rt, "Up");
    // No keyUp follows for Up: losing focus alone has to release it, or the car would drive on.
    input.focusLost(rt);
    EXPECT_FALSE(input.hasFocus());
    EXPECT_FALSE(input.wish(nullptr).throttle) << "the key let go";
    input.focusGained();
    // The trigger was pushed before focus went and never moved since, yet it counts again on
    // return.
    EXPECT_FLOAT_EQ(input.wish(devices.gamepads.first()).throttleAxis, 1.0f);
    input.focusLost(rt);
    // No focusGained comes before this key; its arrival alone restores focus, and the same press
    // already brakes.
    EXPECT_TRUE(input.keyDown(rt, "Down"));
    EXPECT_TRUE(input.hasFocus());
    EXPECT_TRUE(input.wish(nullptr).brake);
}

} // namespace
} // namespace rr
