/*
 * Drives a car through tagged trigger zones in a race scene and checks what each contact does to
 * the car, the nitro, the race result and the time scale. A test builds its own ZoneScene, lays
 * out zones with zone(), moves the car with carInto() and carTo(), lets time pass with run() and
 * then reads the state the contact left behind. Order matters: a delayed effect shows only after
 * run() has covered its delay, and the car has to leave a zone before it can enter it again.
 */
#include "ZoneTestScene.h"

#include <gtest/gtest.h>

#include <string>

namespace rr {
namespace {

using test::LogCapture;
using test::ZoneScene;

// One scene name and sound level with the state expected straight after set-up. The button shows
// only for FreeMode, and the engine is off only where the sound is 0.
struct SetUpCase {
    const char* scene;
    float sound;
    bool buttonShown;
    bool engineRunning;
};

TEST(ZoneSetUp, TheDrivenCarClaimsTheInstanceAndHidesTheNitroButtonOnlyInCareerRaces) {
    const SetUpCase cases[] = {
        {"LevelsScene", 1.0f, false, true},
        {"ImpossibleReradu", 0.6f, false, true},
        {"FreeMode", 1.0f, true, true},
        {"LevelsScene", 0.0f, false, false}, // sound off: the engine starts on the throttle
    };
    for (const SetUpCase& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " sound " + std::to_string(c.sound));
        // Built anew for each case, because the checks are about the state right after
        // construction.
        ZoneScene s(c.scene, c.sound);
        playercontroller& player = s.player();
        // The race's copy, never the inactive template beside it.
        EXPECT_TRUE(s.car->activeInHierarchy());
        EXPECT_EQ(player.scene(), c.scene);
        EXPECT_EQ(player.Boost.get(), s.nos);
        EXPECT_EQ(s.nos->activeSelf(), c.buttonShown);
        EXPECT_FALSE(s.flame->activeSelf()) << "no flame before the first press";
        EXPECT_EQ(player.checkPosition.get(), s.rt.findByName("SpawnPoint"));
        EXPECT_TRUE(s.drive().enabled());
        EXPECT_EQ(s.drive().engineRunning, c.engineRunning);
        // Zero fuel input shows that the silent engine is waiting for the throttle and is not
        // already being fed.
        if (!c.engineRunning) {
            EXPECT_EQ(s.drive().fuelInput, 0.0f);
        }
    }
}

TEST(ZoneFall, ASecondFallWithinOneAndAHalfSecondsStartsNoSecondFailure) {
    ZoneScene s;
    SceneObject& fall = s.zone("Fall", "gameover", 20.0f);
    s.carInto(fall);
    EXPECT_TRUE(s.failPanel->activeSelf());
    EXPECT_EQ(s.timeScale(), 0.0f);
    EXPECT_EQ(s.player().count, 2); // the failure sets 3, the fall takes one
    EXPECT_FALSE(s.player().isgameover);

    // Carry on as if the panel had been left, and fall again 1 s later.
    s.failPanel->setActive(false);
    // The first fall left the scale at 0. It has to be 1 again here, or the check for 1 after the
    // second fall would say nothing.
    s.rt.clock().setTimeScale(1.0f);
    s.carTo(0.0f);
    s.run(1.0f);
    s.carInto(fall);
    EXPECT_FALSE(s.failPanel->activeSelf());
    EXPECT_EQ(s.timeScale(), 1.0f);

    // Once 1.5 s have passed since the first fall, a fall fails again.
    s.carTo(0.0f);
    // 1.0 s and 0.6 s make 1.6 s since the first fall, just past the limit. By then isgameover is
    // back to true, and that is the state in which a fall counts.
    s.run(0.6f);
    EXPECT_TRUE(s.player().isgameover);
    s.carInto(fall);
    EXPECT_TRUE(s.failPanel->activeSelf());
}

TEST(ZoneFinish, TheFinishLineHandsOverToTheResultsAndLaterFallsAreIgnored) {
    ZoneScene s;
    SceneObject& finish = s.zone("Finish", "Finish", 0.0f, 40.0f);
    SceneObject& fall = s.zone("Fall", "gameover", 20.0f, 40.0f);
    s.carInto(finish);
    EXPECT_TRUE(s.race->isWin);
    EXPECT_TRUE(s.finishCamera->activeSelf());
    EXPECT_EQ(s.finishCamera->transform().position(), s.finishCameraPos->transform().position());
    EXPECT_FALSE(s.drive().engineRunning);
    EXPECT_TRUE(s.race->islevelComplete) << "the results wait half a second";

    // The flag was still true at the contact and has dropped after this run, so the two reads
    // bracket the moment of the hand-over.
    s.run(0.5f);
    EXPECT_FALSE(s.drive().enabled());
    EXPECT_FALSE(s.race->islevelComplete);
    EXPECT_FALSE(s.race->istimerRuning);

    // A fall that counts would open the panel, stop time and clear isgameover, as in the ZoneFall
    // test. None of the three may happen after the finish.
    s.carInto(fall);
    EXPECT_FALSE(s.failPanel->activeSelf());
    EXPECT_EQ(s.timeScale(), 1.0f);
    EXPECT_TRUE(s.player().isgameover);
}

TEST(ZoneCheckpoint, EachCheckpointMovesTheRevivePointAndIsUsedOnce) {
    ZoneScene s;
    SceneObject& first = s.zone("CP1", "checkpoint", 0.0f, 30.0f);
    SceneObject& second = s.zone("CP2", "checkpoint", 0.0f, 60.0f);
    // No checkpoint has been touched yet, so Revive() must bring the car back to the spawn point
    // that set-up stored in checkPosition.
    s.carTo(12.0f, 12.0f);
    s.player().Revive();
    EXPECT_EQ(s.car->transform().position(), glm::vec3(0.0f, 0.7f, 0.0f));

    s.carInto(first);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(s.player().checkPosition.get(), &first);
    s.carTo(25.0f, 25.0f);
    s.carInto(first); // hidden: no contact, the point stays
    EXPECT_EQ(s.player().checkPosition.get(), &first);

    s.carInto(second);
    EXPECT_EQ(s.player().checkPosition.get(), &second);
    s.carTo(40.0f, 5.0f);
    // Gives the car speed first, so that the zero velocity after Revive() proves it was cleared
    // and not merely never set.
    s.car->get<RigidBody>()->setVelocity({10.0f, 0.0f, 0.0f});
    s.player().Revive();
    EXPECT_EQ(s.car->transform().position(), second.transform().position());
    EXPECT_EQ(s.car->get<RigidBody>()->velocity(), glm::vec3(0.0f));
    // A body left kinematic would not answer to forces, and the revived car could not drive on.
    EXPECT_FALSE(s.car->get<RigidBody>()->isKinematic());
}

TEST(ZoneSpeed, SpeedZonesRetuneTheCarAndTheSlowDownZoneWorksOnce) {
    ZoneScene s;
    SceneObject& up = s.zone("TriggerEnter", "Untagged", 0.0f, 30.0f);
    SceneObject& down = s.zone("TriggerExit", "Untagged", 0.0f, 60.0f);
    s.carInto(up);
    EXPECT_EQ(s.drive().topSpeed, 600.0f);
    EXPECT_EQ(s.drive().engineTorque, 2500.0f);
    EXPECT_TRUE(up.activeSelf());

    s.carInto(down);
    EXPECT_EQ(s.drive().topSpeed, 40.0f);
    // The slow-down zone cuts the top speed to 40 but sets more torque than the fast zone, 3000
    // against 2500. It also hides itself, while the fast zone stays active.
    EXPECT_EQ(s.drive().engineTorque, 3000.0f);
    EXPECT_FALSE(down.activeSelf());

    // Neither zone sets 120, so a second slow-down would show up as 40.
    s.drive().topSpeed = 120.0f;
    s.carTo(20.0f, 60.0f);
    s.carInto(down);
    EXPECT_EQ(s.drive().topSpeed, 120.0f);
}

TEST(ZoneNitro, PickupsFillTheTankAndTheListKeepsTwentyOfThem) {
    ZoneScene s;
    LogCapture log;
    std::vector<SceneObject*> pickups;
    // One pickup more than the list holds, so that the last one meets a full list.
    for (int i = 0; i < 21; ++i)
        pickups.push_back(&s.zone("Nos" + std::to_string(i), "NOS", 10.0f * i, 50.0f));
    for (int i = 0; i < 21; ++i) {
        // Down to a quarter before each contact, so that the full tank afterwards comes from this
        // pickup and not from the one before.
        s.fillNos->fillAmount = 0.25f;
        s.carInto(*pickups[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(pickups[static_cast<std::size_t>(i)]->activeSelf()) << i;
        EXPECT_EQ(s.fillNos->fillAmount, 1.0f) << i;
        EXPECT_TRUE(s.nos->activeSelf()) << i;
    }
    playercontroller& player = s.player();
    // The 21st pickup still filled the tank and vanished, but the index stops at 20 and the pickup
    // is only logged.
    EXPECT_EQ(player.index_, 20);
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(player.Nos[i].get(), pickups[i]) << i;
    EXPECT_EQ(log.countContaining("not recorded"), 1);

    // Moves the car away from the row first, so that no pickup is taken again as it reappears.
    s.carTo(0.0f, -50.0f);
    player.NosActive();
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_TRUE(pickups[i]->activeSelf()) << i;
    // NosActive() brings back what the list recorded, and the last pickup never got in.
    EXPECT_FALSE(pickups[20]->activeSelf());
}

TEST(ZoneNitro, APickupAtTutorialStepSevenShowsTheNitroPictureInSlowMotion) {
    // 6 and 8 lie on either side of 7, so a test for "at least" or "at most" step seven would
    // fail. The pickup itself must not advance the stored step.
    for (int step : {6, 7, 8}) {
        SCOPED_TRACE(step);
        ZoneScene s;
        s.kv->setInt("TutStates", step);
        s.carInto(s.zone("Nos", "NOS", 0.0f, 30.0f));
        EXPECT_EQ(s.tutorial[1]->object().activeSelf(), step == 7);
        EXPECT_EQ(s.timeScale(), step == 7 ? 0.3f : 1.0f);
        EXPECT_EQ(s.kv->getInt("TutStates"), step);
    }
}

TEST(ZoneStunt, LeavingAStuntMarkerDisarmsItForFiveSeconds) {
    ZoneScene s;
    SceneObject& marker = s.zone("Stunt", "Enabler", 0.0f, 30.0f);
    s.carInto(marker);
    EXPECT_TRUE(s.stunts->isEnable) << "entering does nothing";
    s.carTo(0.0f, 0.0f);
    EXPECT_FALSE(s.stunts->isEnable);
    EXPECT_FALSE(s.stunts->isDisable);
    s.run(4.0f);
    s.carInto(marker);
    s.carTo(0.0f, 0.0f); // a second leave while disarmed starts no new cycle
    // The runs add up to 5.1 s since the first leave. A cycle restarted by the second leave would
    // still have 3.9 s to go.
    s.run(1.1f);
    EXPECT_TRUE(s.stunts->isEnable);
    EXPECT_TRUE(s.stunts->isDisable);
}

} // namespace
} // namespace rr
