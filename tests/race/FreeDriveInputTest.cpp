#include "tests/race/FreeDriveFixture.h"

#include "platform/app/Log.h"
#include "platform/input/DeviceDriving.h"
#include "platform/input/FocusPause.h"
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
    DeviceDriving devices;

    FreeDriveInput() { rt.provide<FocusPause>(&focus); }
    VehicleInput drive(const DeviceDriving::Wish& wish, int frames = 2) {
        for (int i = 0; i < frames; ++i) {
            devices.apply(rt, wish, step);
            rt.frame(step);
        }
        return car()->input;
    }
    VehicleControls& controls() { return *rt.findObjectOfType<VehicleControls>(); }
    void stepAway() {
        focus.trigger(FocusPause::Reason::FocusLost);
        rt.frame(step);
    }
};

TEST_F(FreeDriveInput, KeysAndAPadDriveSteerBrakeAndFireTheNitro) {
    store().setInt("ADD", 0);
    open();
    ASSERT_NE(car(), nullptr);
    DeviceDriving::Wish w;
    w.throttle = true;
    w.left = true;
    VehicleInput in = drive(w);
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.steer, -1.0f);
    w = {};
    w.brake = true;
    w.right = true;
    in = drive(w);
    EXPECT_EQ(in.brake, 1.0f);
    EXPECT_EQ(in.steer, 1.0f);
    // A controller's trigger and stick.
    w = {};
    w.throttleAxis = 0.5f;
    w.stick = -0.25f;
    in = drive(w);
    EXPECT_FLOAT_EQ(in.throttle, 0.5f);
    EXPECT_FLOAT_EQ(in.steer, -0.25f);
    // Space holds the nitro button for as long as it is down.
    w = {};
    w.nitro = true;
    drive(w);
    EXPECT_TRUE(controls().pressing);
    drive({});
    EXPECT_FALSE(controls().pressing);
}

TEST_F(FreeDriveInput, EscAndALostFocusPauseOnlyWhenThePauseButtonCouldBePressed) {
    store().setInt("ADD", 1);
    open();
    EXPECT_EQ(finger.backName(), "Paus");
    stepAway();
    EXPECT_TRUE(active("PausePanel"));
    EXPECT_FLOAT_EQ(rt.clock().timeScale(), 0.0f);
    EXPECT_TRUE(requests.empty()) << "the player did not ask to stop: no ad";
    EXPECT_EQ(finger.backName(), "Resume");
    ASSERT_TRUE(finger.tap("Resume"));
    EXPECT_FALSE(active("PausePanel"));

    // A gift's announcement covers the pause button: leaving then changes nothing.
    waitForGift();
    EXPECT_EQ(finger.backButton(), nullptr) << finger.backName();
    stepAway();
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
    DeviceDriving::Wish left;
    left.left = true;
    EXPECT_EQ(drive(left).steer, -1.0f);
}

} // namespace
} // namespace rr::testing
