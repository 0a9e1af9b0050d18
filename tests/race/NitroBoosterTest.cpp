/*
 * Exercises the nitro button and the Booster behind it. A press raises torque and top speed,
 * lights the flame and pulls the camera back, and in a career race it drains the tank; a release
 * or an empty tank gives the stored tuning back. Some tests go through the button's pointer
 * events, the others call press() and release() on the booster directly, and run() or frames()
 * then moves the time on.
 */
#include "ZoneTestScene.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

using test::ZoneScene;

// A career race with a pickup collected, so the button is shown with a full tank.
struct NitroRace : ZoneScene {
    explicit NitroRace(const std::string& scene = "LevelsScene") : ZoneScene(scene) {
        carInto(zone("Nos", "NOS", 0.0f, 30.0f));
    }
    Button& button() { return *nos->get<Button>(); }
};

TEST(NitroButton, HoldingBoostsTheCarAndReleasingGivesBackItsStoredTuning) {
    NitroRace s;
    ASSERT_TRUE(s.nos->activeSelf());
    EXPECT_FALSE(s.flame->activeSelf()) << "the flame waits for a press";
    ASSERT_TRUE(s.button().pointerDown()); // as a finger, or the autopilot, presses it
    EXPECT_EQ(s.drive().engineTorque, Booster::boostTorque);
    // The boosted top speed is the car's own stored nitro value, while the boost torque is one
    // constant shared by all cars.
    EXPECT_EQ(s.drive().topSpeed, static_cast<float>(ZoneScene::storedNitro));
    EXPECT_TRUE(s.controls->pressing);
    EXPECT_TRUE(s.controls->read().boost);
    EXPECT_TRUE(s.flame->activeSelf());
    EXPECT_TRUE(s.fillBg->object().activeSelf());
    EXPECT_TRUE(s.booster->IsFillAmount);

    // A speed zone during the press: a second press sets the nitro top speed again but keeps
    // the torque the zone gave.
    s.drive().engineTorque = 2500.0f;
    s.drive().topSpeed = 600.0f;
    s.booster->press();
    EXPECT_EQ(s.drive().engineTorque, 2500.0f);
    EXPECT_EQ(s.drive().topSpeed, static_cast<float>(ZoneScene::storedNitro));

    ASSERT_TRUE(s.button().pointerUp());
    // Release returns to the stored values,
    EXPECT_EQ(s.drive().topSpeed, static_cast<float>(ZoneScene::storedSpeed));
    EXPECT_EQ(s.drive().engineTorque, static_cast<float>(ZoneScene::storedAccel));
    EXPECT_FALSE(s.controls->pressing);
    EXPECT_FALSE(s.controls->read().boost);
    EXPECT_FALSE(s.flame->activeSelf());
    EXPECT_FALSE(s.booster->IsFillAmount);
    EXPECT_TRUE(s.booster->is_Accelarator);
}

TEST(NitroButton, AStoredCarOutsideTheCatalogueKeepsItsTuning) {
    NitroRace s;
    // No car has this number, so there is no stored tuning to apply: press and release must both
    // leave the 90 and 15000 set by hand alone.
    s.kv->setInt("vehical", 12);
    s.drive().topSpeed = 90.0f;
    s.drive().engineTorque = 15000.0f;
    s.booster->press();
    EXPECT_EQ(s.drive().topSpeed, 90.0f);
    EXPECT_EQ(s.drive().engineTorque, 15000.0f);
    s.booster->release();
    EXPECT_EQ(s.drive().topSpeed, 90.0f);
    EXPECT_EQ(s.drive().engineTorque, 15000.0f);
}

TEST(NitroButton, ACareerTankRunsDryAfterAboutSixSecondsAndHidesTheButton) {
    NitroRace s;
    ASSERT_TRUE(s.button().pointerDown());
    // The two runs bracket the moment the tank empties: some nitro is left after 5.7 s of holding,
    // and none after 6.0 s.
    s.run(5.7f);
    EXPECT_TRUE(s.nos->activeSelf());
    EXPECT_GT(s.fillNos->fillAmount, 0.0f);
    EXPECT_EQ(s.drive().engineTorque, Booster::boostTorque);
    s.run(0.3f);
    EXPECT_FALSE(s.nos->activeSelf());
    EXPECT_FALSE(s.fillBg->object().activeSelf());
    EXPECT_FALSE(s.flame->activeSelf());
    EXPECT_TRUE(s.booster->fillZero);
    EXPECT_FALSE(s.booster->IsFillAmount);
    EXPECT_EQ(s.drive().topSpeed, static_cast<float>(ZoneScene::storedSpeed));
    EXPECT_EQ(s.drive().engineTorque, static_cast<float>(ZoneScene::storedAccel));

    // The finger lifts from the hidden button: the boost input lets go too.
    EXPECT_TRUE(s.button().pointerUp());
    EXPECT_FALSE(s.controls->pressing);

    // The next pickup brings the button back, full.
    s.carInto(s.zone("Nos2", "NOS", 0.0f, 60.0f));
    EXPECT_TRUE(s.nos->activeSelf());
    EXPECT_EQ(s.fillNos->fillAmount, 1.0f);
}

TEST(NitroButton, TheTankNeverDrainsInFreeDrive) {
    // Uses the plain scene without collecting a pickup, since in free drive the button is there
    // from the start.
    ZoneScene s("FreeMode");
    ASSERT_TRUE(s.nos->activeSelf());
    s.booster->press();
    // Well past the six seconds that empty a career tank.
    s.run(10.0f);
    EXPECT_EQ(s.fillNos->fillAmount, 1.0f);
    EXPECT_TRUE(s.nos->activeSelf());
    EXPECT_FALSE(s.fillBg->object().activeSelf()) << "free drive shows no tank";
    EXPECT_EQ(s.drive().engineTorque, Booster::boostTorque);
}

TEST(NitroButton, TheCameraPullsBackWhileBoostingAndComesBackAfterwards) {
    NitroRace s;
    const float normal = s.camera->distance;
    EXPECT_EQ(s.booster->cameraPos1, normal);
    EXPECT_EQ(s.booster->cameraPos2, normal + Booster::cameraPullDistance);
    s.booster->press();
    s.frames(3);
    // Each frame adds one step, so three frames give three steps; the small tolerance only absorbs
    // float rounding.
    EXPECT_NEAR(s.camera->distance, normal + 3 * Booster::cameraPullPerFrame, 1e-4f);
    s.run(2.0f);
    // The pull moves in whole steps and need not land exactly on cameraPos2, so one step either
    // way is accepted.
    EXPECT_NEAR(s.camera->distance, s.booster->cameraPos2, Booster::cameraPullPerFrame + 1e-4f);

    s.booster->release();
    const float far = s.camera->distance;
    s.frames(2);
    EXPECT_NEAR(s.camera->distance, far - 2 * Booster::cameraReturnPerFrame, 1e-4f);
    s.run(3.0f);
    // The return also moves in whole steps: it ends at the normal distance or less than one step
    // below it, but not above.
    EXPECT_LE(s.camera->distance, normal);
    EXPECT_GT(s.camera->distance, normal - Booster::cameraReturnPerFrame);
}

TEST(NitroButton, TheCameraComesBackWhenTheTankRunsDry) {
    NitroRace s;
    const float normal = s.camera->distance;
    s.booster->press();
    s.run(6.0f);
    ASSERT_FALSE(s.nos->activeSelf());
    // release() is not called here, so running dry has to start the camera's return by itself.
    s.run(2.0f);
    EXPECT_LE(s.camera->distance, normal);
    EXPECT_GT(s.camera->distance, normal - Booster::cameraReturnPerFrame - 1e-4f);
}

TEST(NitroButton, PressingAtTutorialStepSevenEndsTheNitroStep) {
    NitroRace s;
    s.kv->setInt("TutStates", 7);
    s.carInto(s.zone("Nos2", "NOS", 0.0f, 60.0f));
    // Collecting a pickup at step 7 slows the game and shows the hint; both last until the nitro
    // button is pressed.
    ASSERT_EQ(s.timeScale(), 0.3f);
    ASSERT_TRUE(s.tutorial[1]->object().activeSelf());
    s.booster->press();
    EXPECT_FALSE(s.tutorial[1]->object().activeSelf());
    EXPECT_EQ(s.timeScale(), 1.0f);
    EXPECT_EQ(s.kv->getInt("TutStates"), 8);
    s.booster->release();
    s.booster->press();
    EXPECT_EQ(s.kv->getInt("TutStates"), 8) << "only step 7 moves on";
}

} // namespace
} // namespace rr
