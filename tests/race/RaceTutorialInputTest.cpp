#include "RaceSceneFixture.h"
#include "platform/input/FocusPause.h"
#include "platform/input/Gamepads.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"
#include "race/playercontroller.h"
#include "tests/support/PlayerFinger.h"

#include <gtest/gtest.h>

namespace rr::test {
namespace {

// The race's tutorial pictures as a new player meets them: each dims the race but for the
// control it asks for, which takes the finger, the keys and the pad; the rest, the pause button
// included, is out of reach until the step is done.
class RaceTutorialInput : public RaceSceneFixture {
  protected:
    PlayerFinger finger{rt};
    FocusPause focus;
    Gamepads pads;

    void SetUp() override {
        rt.provide<FocusPause>(&focus);
        rt.provide<Gamepads>(&pads);
        settings.race.introSeconds = 0; // straight to the driving controls
        store().setInt("ADD", 0);
    }
    // A key held for a few frames, then let go.
    void holdKey(const char* name, int count) {
        finger.key(name, true);
        finger.frames(count);
        finger.key(name, false);
        finger.frames(1);
    }
    bool pictureShown(int i) {
        const Image* picture = race().tutStates[static_cast<std::size_t>(i)].get();
        return picture && picture->object().activeInHierarchy();
    }
    // Stepping away, and Esc, do nothing while a picture asks for something else.
    void expectNoWayOut(const char* picture) {
        EXPECT_EQ(finger.backButton(), nullptr) << finger.backName();
        EXPECT_EQ(finger.whyNot("Paus"), std::string("covered by \"") + picture + "\"");
        finger.escape();
        EXPECT_FALSE(shown(race().pausPanel)) << "Esc opened a pause menu under the picture";
        finger.stepAway();
        EXPECT_FALSE(shown(race().pausPanel)) << "a lost focus did";
    }
    // The car reaches the level's first nitro pickup.
    void pickUpNitro() {
        SceneObject* pickup = rt.findWithTag("NOS");
        VehicleController* car = VehicleController::findPlayer(rt);
        ASSERT_TRUE(pickup && car);
        car->object().get<playercontroller>()->onTriggerEnter(*pickup);
        frames(1);
    }
};

enum class Pedal { UpKey, PadTrigger, Finger };

class PedalStep : public RaceTutorialInput, public ::testing::WithParamInterface<Pedal> {};

TEST_P(PedalStep, ThePedalTakesTheInputThroughThePictureAndEndsTheStep) {
    store().setInt("TutStates", 6);
    startRace();
    ASSERT_TRUE(pictureShown(0));
    ASSERT_FLOAT_EQ(rt.clock().timeScale(), 0.3f);
    EXPECT_TRUE(finger.reachable("Throttle"));
    for (const char* covered : {"SteerLeft", "SteerRight", "Brake"})
        EXPECT_EQ(finger.landsOn(covered), nullptr) << covered;
    expectNoWayOut("RaceTutorial0");
    // The arrow keys reach no arrow under the picture.
    finger.key("Left", true);
    finger.frames(3);
    EXPECT_EQ(VehicleController::findPlayer(rt)->input.steer, 0.0f);
    finger.key("Left", false);

    switch (GetParam()) {
    case Pedal::UpKey:
        holdKey("Up", 3);
        break;
    case Pedal::PadTrigger:
        pads.connect(1, "pad");
        finger.input.padAxis(rt, 1, GamepadAxis::RightTrigger, 1.0f);
        finger.frames(3);
        break;
    case Pedal::Finger:
        ASSERT_TRUE(finger.hold("Throttle"));
        finger.frames(3);
        break;
    }
    EXPECT_EQ(store().getInt("TutStates"), 7);
    EXPECT_FALSE(pictureShown(0));
    EXPECT_FLOAT_EQ(rt.clock().timeScale(), 1.0f);
    // The picture gone, the pause button is the way out again.
    EXPECT_EQ(finger.backName(), "Paus");
}

INSTANTIATE_TEST_SUITE_P(EveryDevice, PedalStep,
                         ::testing::Values(Pedal::UpKey, Pedal::PadTrigger, Pedal::Finger));

TEST_F(RaceTutorialInput, TheNitroStepTakesSpaceOrATapOnTheNitroButtonAlone) {
    for (const bool key : {true, false}) {
        SCOPED_TRACE(key ? "Space" : "a tap");
        store().setInt("TutStates", 7);
        startRace();
        pickUpNitro();
        ASSERT_TRUE(pictureShown(1));
        ASSERT_FLOAT_EQ(rt.clock().timeScale(), 0.3f);
        EXPECT_TRUE(finger.reachable("NOS"));
        EXPECT_FALSE(finger.reachable("Throttle"));
        expectNoWayOut("RaceTutorial1");
        if (key) {
            holdKey("Space", 2);
        } else {
            EXPECT_TRUE(finger.tap("NOS"));
        }
        EXPECT_EQ(store().getInt("TutStates"), 8);
        EXPECT_FALSE(pictureShown(1));
        EXPECT_FLOAT_EQ(rt.clock().timeScale(), 1.0f);
    }
}

TEST_F(RaceTutorialInput, TheClaimStepTakesAClickOnClaimAloneAndThenPointsAtNext) {
    store().setInt("TutStates", 8);
    startRace();
    finishAfter(30.0f);
    ASSERT_TRUE(pictureShown(2));
    EXPECT_TRUE(finger.reachable("Claim"));
    EXPECT_EQ(finger.landsOn("Claim*2"), nullptr) << "no video offer during the step";
    expectNoWayOut("RaceTutorial2");
    EXPECT_TRUE(finger.tap("Claim"));
    EXPECT_EQ(store().getInt("TutStates"), 9);
    EXPECT_FLOAT_EQ(rt.clock().timeScale(), 1.0f);

    runFor(1.1f); // the results are paid
    EXPECT_EQ(store().getInt("earn"), 1000);
    ASSERT_TRUE(pictureShown(3));
    EXPECT_TRUE(finger.reachable("Next"));
    for (const char* covered : {"Home", "Restart"})
        EXPECT_EQ(finger.landsOn(covered), nullptr) << covered;
    // Esc goes on, as the picture asks.
    EXPECT_EQ(finger.backName(), "Next");
    finger.escape();
    EXPECT_EQ(store().getInt("TutStates"), 10);
}

} // namespace
} // namespace rr::test
