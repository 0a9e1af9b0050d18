/*
 * Feeds mouse, touch, key and pad input into a running race and reads the HUD back as label text.
 * SetUp registers the input objects and removes the intro, then a test calls startRace, sends
 * input, runs frames so the race can react, and compares what label() or hints() returns. The hint
 * and tutorial wording follows the device used last, so the order of inputs inside those tests
 * matters. The other tests check the race clock, the speed readout and the titles in the top bar.
 */
#include "RaceSceneFixture.h"
#include "platform/input/Gamepads.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Label.h"
#include "platform/vehicle/VehicleController.h"
#include "race/playercontroller.h"
#include "tests/support/PlayerFinger.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace rr::test {
namespace {

// The race screen's words as a desktop player meets them: hints beside the controls for the
// keys and the pad, the tutorial's lines in the device's words, the race time and the speed.
// The input goes the window's way, through the one input path the race reads the device from.
class RaceHud : public RaceSceneFixture {
  protected:
    PlayerFinger player{rt};
    Gamepads pads;

    // The fixture's scene builder holds settings by reference and the race reads the store as it
    // starts, so these values have to be in place before startRace. A test that needs another
    // tutorial state overwrites TutStates before it starts the race.
    void SetUp() override {
        rt.provide<PlayerInput>(&player.input);
        rt.provide<Gamepads>(&pads);
        settings.race.introSeconds = 0; // straight to the driving controls
        store().setInt("ADD", 0);
        store().setInt("TutStates", 17);
    }
    // Gives the text only when exactly one active label has the name, otherwise the number found
    // in brackets: a hidden label reads "(0)", a doubled one "(2)". A failed comparison then shows
    // the cause, and a test can expect "(0)" for a label that should be off screen.
    std::string label(const std::string& name) {
        std::vector<Label*> found = UiQuery::activeNamed<Label>(rt, name);
        return found.size() == 1 ? found.front()->text : "(" + std::to_string(found.size()) + ")";
    }
    // An entry is empty only when its label is active and has no text. A label that is not on
    // screen gives "(0)" instead, which does not match noHints.
    std::map<std::string, std::string> hints() {
        std::map<std::string, std::string> shown;
        for (const char* control : {"SteerLeft", "SteerRight", "Brake", "Throttle", "NOS", "Paus"})
            shown[control] = label(std::string(control) + "Hint");
        return shown;
    }
    // A mouse click on the road, where no control is.
    void clickTheRoad() {
        player.input.fingerDown(rt, PointerInput::mouseFinger, {640, 400});
        player.frames(1);
        player.input.fingerUp(rt, PointerInput::mouseFinger, {640, 400});
        player.frames(1);
    }
    // The car drives through a nitro pickup, which shows the nitro button.
    void pickUpNitro() {
        // Calls the trigger handler directly, so the car need not reach the pickup. A failed
        // ASSERT here leaves only this helper; the calling test carries on.
        SceneObject* pickup = rt.findWithTag("NOS");
        VehicleController* car = VehicleController::findPlayer(rt);
        ASSERT_TRUE(pickup && car);
        car->object().get<playercontroller>()->onTriggerEnter(*pickup);
        frames(1);
    }
    void touchTheRoad() {
        // Any id other than mouseFinger makes this a touch; position and timing are the same as in
        // clickTheRoad, so only the device differs.
        player.input.fingerDown(rt, 7, {640, 400});
        player.frames(1);
        player.input.fingerUp(rt, 7, {640, 400});
        player.frames(1);
    }
};

using Hints = std::map<std::string, std::string>;
const Hints noHints{{"SteerLeft", ""}, {"SteerRight", ""}, {"Brake", ""},
                    {"Throttle", ""},  {"NOS", ""},        {"Paus", ""}};

// Goes from mouse to keys, mouse, keys, touch, then two pads, checking that the hints follow the
// latest device. The hints are read after the key is released, so they must outlast the press
// itself.
TEST_F(RaceHud, KeyHintsShowWhileTheKeysOrAPadDriveAndGoForTheMouseAndFingers) {
    startRace();
    pickUpNitro();
    player.frames(1);
    EXPECT_EQ(hints(), noHints) << "a desktop game starts with the mouse";

    player.key("Right", true);
    player.frames(1);
    player.key("Right", false);
    player.frames(1);
    EXPECT_EQ(hints(), (Hints{{"SteerLeft", "Left"},
                              {"SteerRight", "Right"},
                              {"Brake", "Down"},
                              {"Throttle", "Up"},
                              {"NOS", "Space"},
                              {"Paus", "Esc"}}));

    clickTheRoad();
    EXPECT_EQ(hints(), noHints) << "after a mouse click";
    // The key takes over from the mouse again, so that the touch has hints to clear; straight
    // after the click they would be empty anyway.
    player.key("Up", true);
    player.frames(1);
    player.key("Up", false);
    touchTheRoad();
    EXPECT_EQ(hints(), noHints) << "after a touch";

    // The connected pad's name picks the wording: this one gives L2, R2 and Cross, the one
    // connected below as pad 4 gives A and RT. Connecting alone must not bring hints up.
    pads.connect(3, "PS4 Controller");
    // A resting stick's small readings are no player using the pad.
    player.input.padAxis(rt, 3, GamepadAxis::LeftX, 0.05f);
    player.frames(1);
    EXPECT_EQ(hints(), noHints);
    player.input.padAxis(rt, 3, GamepadAxis::RightTrigger, 1.0f);
    player.frames(1);
    EXPECT_EQ(hints(), (Hints{{"SteerLeft", "Stick left"},
                              {"SteerRight", "Stick right"},
                              {"Brake", "L2"},
                              {"Throttle", "R2"},
                              {"NOS", "Cross"},
                              {"Paus", "Options"}}));
    // Pad 3's trigger is still at 1.0 here, so the newest press has to win over an input that is
    // merely held.
    pads.connect(4, "Xbox 360 Controller");
    player.input.padButton(rt, 4, GamepadButton::South, true);
    player.frames(1);
    EXPECT_EQ(label("NOSHint"), "A");
    EXPECT_EQ(label("ThrottleHint"), "RT");
}

TEST_F(RaceHud, KeyHintsNameTheKeysTheControlsPageBound) {
    // The keys are bound after useBindings, so the hints can only be right if the input reads this
    // object live and not a copy taken at the call.
    ControlBindings bindings;
    player.input.useBindings(bindings);
    bindings.bindKey(ControlAction::Nitro, 0, "N");
    bindings.bindKey(ControlAction::Throttle, 0, "W");
    startRace();
    pickUpNitro();
    player.key("N", true);
    player.frames(1);
    player.key("N", false);
    player.frames(1);
    EXPECT_EQ(label("NOSHint"), "N");
    EXPECT_EQ(label("ThrottleHint"), "W") << "W swapped into the first slot";
    EXPECT_EQ(label("PausHint"), "Esc");
}

TEST_F(RaceHud, TheTutorialSaysHowToDriveWithTheDeviceInHand) {
    // State 6 is the step that waits for the throttle. The inputs below avoid the throttle on
    // purpose: pressing it would move the state on and take the text away.
    store().setInt("TutStates", 6);
    startRace();
    player.frames(1);
    EXPECT_EQ(label("TutorialText"), "Hold the pedal to drive");
    // Left steers nothing under the picture, but says the keys are in use.
    player.key("Left", true);
    player.frames(1);
    EXPECT_EQ(label("TutorialText"), "Hold Up to drive");
    player.key("Left", false);
    pads.connect(1, "pad");
    player.input.padButton(rt, 1, GamepadButton::DpadLeft, true);
    player.frames(1);
    EXPECT_EQ(label("TutorialText"), "Hold the right trigger to drive");
    EXPECT_EQ(store().getInt("TutStates"), 6) << "nothing above pressed the pedal";
}

TEST_F(RaceHud, TheRaceTimeRunsOnScreenStandsStillInThePauseAndStopsAtTheFinish) {
    startRace();
    EXPECT_EQ(label("RaceTimeTitle"), "Time");
    runFor(2.5f);
    // Six characters cover the minutes and whole seconds, "0 : 02", and leave out the fraction,
    // which depends on the exact number of frames run.
    EXPECT_EQ(label("RaceTime").substr(0, 6), "0 : 02");
    const std::string before = label("RaceTime");
    ASSERT_TRUE(press("Paus"));
    EXPECT_EQ(label("RaceTime"), "(0)") << "the top bar's totals take the corner";
    runFor(1.0f);
    ASSERT_TRUE(press("Resume"));
    EXPECT_EQ(label("RaceTime").substr(0, 6), before.substr(0, 6));
    // press() and frames() each advance the clock, so the next frame makes this about 64.987 s.
    // Cut to tenths that is 1 : 04.9; rounding would show 1 : 05.0.
    race().timer = 64.97f;
    frames(1);
    EXPECT_EQ(label("RaceTime"), "1 : 04.9") << "cut down, never a second ahead";
    race().isWin = true;
    race().Complete();
    const std::string finished = label("RaceTime");
    runFor(1.0f);
    EXPECT_EQ(label("RaceTime"), finished);
}

TEST_F(RaceHud, AFallingCarReadsItsSpeedAndNeverAMinus) {
    startRace();
    VehicleController* car = VehicleController::findPlayer(rt);
    ASSERT_NE(car, nullptr);
    RigidBody* body = car->body();
    ASSERT_NE(body, nullptr);
    // Nose up, high above the track and dropping at 100 km/h: the speed along the nose is
    // below zero.
    const glm::vec3 at = car->object().transform().position() + glm::vec3(0.0f, 80.0f, 0.0f);
    // With the nose 60 degrees up, a fall at 100 km/h gives about -100 x sin 60 = -87 km/h along
    // the nose, well past the -50 asserted below.
    body->teleport(at, glm::angleAxis(glm::radians(-60.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    body->setVelocity({0.0f, -100.0f / 3.6f, 0.0f});
    frames(1);
    ASSERT_LT(car->speed(), -50.0f) << "the car must fall tail first for the check to mean much";
    const std::string shown = label("SpeedText");
    EXPECT_EQ(shown.find('-'), std::string::npos) << shown;
    // stoi reads the leading digits and throws if there are none, so a missing label, read as
    // "(0)", fails the test too. The tolerance of 5 allows for one frame of physics but rejects
    // 87, the speed along the nose.
    const int kmh = std::stoi(shown);
    EXPECT_NEAR(kmh, 100, 5) << shown;
}

TEST_F(RaceHud, TheTopBarNamesEachTotal) {
    startRace();
    // The totals take the place of the race time only in the pause, so the menu has to be open
    // before their titles can be read.
    ASSERT_TRUE(press("Paus"));
    EXPECT_EQ(label("TotalScoreTitle"), "Score");
    EXPECT_EQ(label("TotalCoinsTitle"), "Coins");
    EXPECT_EQ(label("TotalStarsTitle"), "Stars");
}

} // namespace
} // namespace rr::test
