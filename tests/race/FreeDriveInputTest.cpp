#include "tests/race/FreeDriveFixture.h"

#include "platform/app/Log.h"
#include "platform/input/FocusPause.h"
#include "platform/input/Gamepads.h"
#include "platform/vehicle/VehicleControls.h"
#include "platform/vehicle/VehicleSettings.h"
#include "tests/support/PlayerFinger.h"

namespace rr::testing {
namespace {

using rr::test::PlayerFinger;

// Free drive played with the keyboard and a game controller, and left mid-drive: the same
// devices and the same rules as a race, on this scene's own pads and nitro.
class FreeDriveInput : public FreeDriveTest {
  protected:
    PlayerFinger finger{rt};
    FocusPause focus;
    Gamepads pads;

    FreeDriveInput() {
        rt.provide<FocusPause>(&focus);
        rt.provide<Gamepads>(&pads);
    }
    // The keys held for two frames, then let go; what the car was asked for while they were.
    VehicleInput withKeys(std::initializer_list<const char*> keys) {
        for (const char* k : keys)
            finger.key(k, true);
        finger.frames(2);
        const VehicleInput asked = car()->input;
        for (const char* k : keys)
            finger.key(k, false);
        finger.frames(1);
        return asked;
    }
    VehicleControls& controls() { return *rt.findObjectOfType<VehicleControls>(); }
};

TEST_F(FreeDriveInput, KeysAndAPadDriveSteerBrakeAndFireTheNitro) {
    store().setInt("ADD", 0);
    open();
    ASSERT_NE(car(), nullptr);
    VehicleInput in = withKeys({"Up", "Left"});
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.steer, -1.0f);
    in = withKeys({"Down", "Right"});
    EXPECT_EQ(in.brake, 1.0f);
    EXPECT_EQ(in.steer, 1.0f);
    // A controller's trigger and stick.
    pads.connect(1, "pad");
    finger.input.padAxis(rt, 1, GamepadAxis::RightTrigger, 0.5f);
    finger.input.padAxis(rt, 1, GamepadAxis::LeftX, -1.0f);
    finger.frames(2);
    EXPECT_FLOAT_EQ(car()->input.throttle, 0.5f);
    EXPECT_FLOAT_EQ(car()->input.steer, -1.0f);
    finger.input.padAxis(rt, 1, GamepadAxis::RightTrigger, 0.0f);
    finger.input.padAxis(rt, 1, GamepadAxis::LeftX, 0.0f);
    // Space holds the nitro button for as long as it is down.
    finger.key("Space", true);
    finger.frames(2);
    EXPECT_TRUE(controls().pressing);
    finger.key("Space", false);
    finger.frames(2);
    EXPECT_FALSE(controls().pressing);
}

TEST_F(FreeDriveInput, EscAndALostFocusPauseOnlyWhenThePauseButtonCouldBePressed) {
    store().setInt("ADD", 1);
    open();
    EXPECT_EQ(finger.backName(), "Paus");
    finger.stepAway();
    EXPECT_TRUE(active("PausePanel"));
    EXPECT_FLOAT_EQ(rt.clock().timeScale(), 0.0f);
    EXPECT_TRUE(requests.empty()) << "the player did not ask to stop: no ad";
    EXPECT_EQ(finger.backName(), "Resume");
    finger.escape();
    EXPECT_FALSE(active("PausePanel"));
    // Esc is the pause button too.
    finger.escape();
    EXPECT_TRUE(active("PausePanel"));
    finger.escape();

    // A gift's announcement covers the pause button: leaving then changes nothing.
    waitForGift();
    EXPECT_EQ(finger.backButton(), nullptr) << finger.backName();
    finger.escape();
    finger.stepAway();
    EXPECT_FALSE(active("PausePanel"));
    EXPECT_FLOAT_EQ(rt.clock().timeScale(), 0.2f);
}

TEST_F(FreeDriveInput, AStoredWheelSteersWithTheArrowsHereAndShowsOneChoiceButton) {
    store().setInt("CarControl", 3);
    VehicleSettings& vs = VehicleSettings::of(rt);
    vs.steerByWheel = true; // as the race left it
    std::vector<std::string> lines;
    const LogLevel before = Log::level();
    Log::setLevel(LogLevel::Info);
    Log::setSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
    open();
    Log::setSink({});
    Log::setLevel(before);
    EXPECT_FALSE(vs.steerByWheel);
    EXPECT_FALSE(vs.steerByTilt);
    EXPECT_EQ(store().getInt("CarControl"), 3) << "the next race keeps its wheel";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("steering mode 3") != std::string::npos;
                            }),
              1);
    EXPECT_TRUE(finger.reachable("Tilday"));
    EXPECT_FALSE(active("LRbtn"));
    EXPECT_EQ(withKeys({"Left"}).steer, -1.0f);
}

} // namespace
} // namespace rr::testing
