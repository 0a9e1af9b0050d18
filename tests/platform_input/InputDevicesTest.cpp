/*
 * Feeds raw device events to the input classes and checks what the game reads from them.
 * PointerInput collects presses, moves and releases until latch turns them into the touches and
 * axis of one frame, so the tests alternate events with latch. Gamepads applies its events at once
 * and keeps state per pad id. FocusPause calls its listeners in the order they were added, and
 * each listener is tied to the lifetime of its owner.
 */
#include "platform/input/FocusPause.h"
#include "platform/input/Gamepads.h"
#include "platform/input/PointerInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace rr {
namespace {

using Phase = PointerInput::Phase;

// What the scripts see, frame by frame: "Began@0", "Moved@1"... one string per touch.
std::vector<std::string> seen(const PointerInput& input) {
    // The phase's number is the index here, so the names must stay in the order of
    // PointerInput::Phase.
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::vector<std::string> out;
    for (const PointerInput::Touch& t : input.touches())
        out.push_back(std::string(names[static_cast<int>(t.phase)]) + "@" +
                      std::to_string(t.fingerId));
    return out;
}

TEST(PointerInput, TouchesGoThroughTheirPhasesOneFrameEach) {
    using V = std::vector<std::string>;
    PointerInput input;
    input.latch();
    EXPECT_EQ(input.touchCount(), 0);

    input.press(0, {100, 100});
    input.latch();
    EXPECT_EQ(seen(input), V{"Began@0"});
    input.move(0, {110, 95});
    input.latch();
    EXPECT_EQ(seen(input), V{"Moved@0"});
    // The delta is measured from the position of the previous latch: (110, 95) - (100, 100) = (10,
    // -5).
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(10, -5));
    input.latch();
    EXPECT_EQ(seen(input), V{"Stationary@0"});
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(0, 0));

    // A second finger joins; the first lifts.
    input.press(7, {500, 300});
    // The release brings a position of its own, so the ended touch still reports the last
    // movement, from 110 to 112.
    input.release(0, {112, 95});
    input.latch();
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(seen(input), (V{"Ended@0", "Began@7"}));
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(2, 0));
    input.latch();
    EXPECT_EQ(seen(input), V{"Stationary@7"});

    // A tap between two frames still shows its beginning, then its end.
    input.press(3, {10, 10});
    input.release(3, {10, 10});
    // Both events came before this latch, so the release is held back and takes effect at the next
    // one.
    input.latch();
    EXPECT_EQ(seen(input), (V{"Stationary@7", "Began@3"}));
    input.latch();
    EXPECT_EQ(seen(input), (V{"Stationary@7", "Ended@3"}));

    // The window loses the fingers.
    input.cancelAll();
    input.latch();
    EXPECT_EQ(seen(input), V{"Canceled@7"});
    // Ended and canceled touches stay listed for one frame and are gone at the following latch.
    input.latch();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(PointerInput, TheAxisFollowsTheFirstFingerAndTheFreeMouse) {
    PointerInput input;
    input.press(1, {100, 0});
    input.press(2, {300, 0});
    input.latch();
    input.move(2, {400, 0}); // the second finger does not drive the axis
    input.move(1, {120, 0});
    input.latch();
    // Finger 1 moved from 100 to 120, which gives 20. The 100 that finger 2 moved is left out.
    EXPECT_FLOAT_EQ(input.axisX(), 20.0f * PointerInput::axisSensitivity);
    input.latch();
    EXPECT_FLOAT_EQ(input.axisX(), 0.0f) << "read per frame";
    input.release(1, {120, 0});
    // Finger 1 is reported as ended in this frame, so finger 2 can take over the axis from the
    // next one.
    input.latch();
    input.move(2, {390, 0}); // now it is the first
    input.addAxisMotion(-4.0f);
    input.latch();
    // Finger 2 gives 390 - 400 = -10, and the mouse motion of -4 is added to it.
    EXPECT_FLOAT_EQ(input.axisX(), -14.0f * PointerInput::axisSensitivity);
    // Nonsense positions are not taken.
    input.move(2, {std::nanf(""), 0});
    input.latch();
    EXPECT_EQ(input.touches()[0].position, glm::vec2(390, 0));
}

TEST(Gamepads, PadsComeAndGoWithTheirState) {
    Gamepads pads;
    EXPECT_EQ(pads.first(), nullptr);
    pads.connect(4, "Pad A");
    pads.connect(9, "Pad B");
    pads.setButton(4, GamepadButton::South, true);
    // Axis values are clamped to their range: a stick to -1 at the low end, a trigger to 0.
    pads.setAxis(4, GamepadAxis::LeftX, -3.0f);
    pads.setAxis(4, GamepadAxis::RightTrigger, -0.5f);
    pads.setButton(4, static_cast<GamepadButton>(40), true); // a paddle beyond the set
    pads.setButton(77, GamepadButton::East, true);           // no such pad
    // An ASSERT, because the lines below dereference the pointer.
    ASSERT_NE(pads.first(), nullptr);
    EXPECT_EQ(pads.first()->name, "Pad A");
    EXPECT_TRUE(pads.first()->button(GamepadButton::South));
    EXPECT_FALSE(pads.first()->button(GamepadButton::East));
    EXPECT_FLOAT_EQ(pads.first()->axis(GamepadAxis::LeftX), -1.0f);
    EXPECT_FLOAT_EQ(pads.first()->axis(GamepadAxis::RightTrigger), 0.0f);
    EXPECT_TRUE(pads.disconnect(4));
    EXPECT_FALSE(pads.disconnect(4));
    // The remaining pad becomes the first and shows its own state: the South button held on the
    // other pad does not pass over to it.
    EXPECT_EQ(pads.first()->name, "Pad B");
    EXPECT_FALSE(pads.first()->button(GamepadButton::South));
}

TEST(FocusPause, ListenersLiveAsLongAsTheirOwners) {
    FocusPause focus;
    std::vector<std::string> heard;
    // Held by pointer so that this owner can be destroyed in the middle of the test.
    auto race = std::make_unique<Trackable>();
    Trackable menu;
    focus.listen(*race, [&](FocusPause::Reason r) {
        heard.push_back(r == FocusPause::Reason::FocusLost ? "race: focus" : "race: pad");
    });
    focus.listen(menu, [&](FocusPause::Reason) {
        heard.push_back("menu");
        // Changing the list while it is told: the new one waits for the next time.
        focus.listen(menu, [&](FocusPause::Reason) { heard.push_back("menu again"); });
    });
    focus.trigger(FocusPause::Reason::GamepadRemoved);
    EXPECT_EQ(heard, (std::vector<std::string>{"race: pad", "menu"}));

    race.reset();
    heard.clear();
    // Removes both of the menu's listeners, the original and the one added during the trigger.
    focus.forget(menu);
    focus.trigger(FocusPause::Reason::FocusLost);
    EXPECT_TRUE(heard.empty()) << "the race is gone and the menu forgot";
    // The destroyed owner's listener must be dropped from the list as well, not merely skipped.
    EXPECT_EQ(focus.listeners(), 0u);
}

} // namespace
} // namespace rr
