/*
 * Runs the real scenes headless, from the garage into a level or the open city, and checks that
 * car, nitro and race work together there. The garage comes first because it writes values the
 * later scenes need, and the store keys are set before the next scene is entered. In the level an
 * autopilot drives the car from pickup to finish; in the city the nitro button is pressed
 * directly.
 */
#include "app/Game.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/VehicleController.h"
#include "race/Booster.h"
#include "race/GamePlayController.h"
#include "race/playercontroller.h"
#include "tests/support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

namespace rr {
namespace {

namespace fs = std::filesystem;

// The whole game, headless on the test settings, with its own store.
using ZoneRaceScene = test::HeadlessGame;

// The order of the waits follows the road: nitro pickup first, then the finish. Each wait has a
// limit in seconds, so a car that gets stuck fails the test instead of hanging it.
TEST_F(ZoneRaceScene, TheFirstLevelsPickupsCheckpointsAndFinishWorkInTheRealRace) {
    enterScene("Main"); // the garage writes the first-run upgrade values
    // Past the tutorial steps, whose pictures would slow the race and cover the controls.
    game->store().setInt("TutStates", 17);
    game->store().setInt("SelectedLevel", 0);
    enterScene("LevelsScene");
    rt().frame(frameSeconds);

    playercontroller* player = playercontroller::instance(rt());
    Booster* booster = Booster::instance(rt());
    GamePlayController* race = GamePlayController::instance(rt());
    ASSERT_NE(player, nullptr);
    ASSERT_NE(booster, nullptr);
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(&player->object(), race->car.get());
    EXPECT_FALSE(booster->object().activeSelf()) << "the button waits for a pickup";
    const SceneObject* spawn = rt().findByName("SpawnPoint");
    // Until a checkpoint is passed, the player's check position is the spawn point; the finish
    // below compares against it again.
    EXPECT_EQ(player->checkPosition.get(), spawn);

    VehicleController& drive = *player->object().get<VehicleController>();
    Autopilot* pilot = player->object().get<Autopilot>();
    ASSERT_NE(pilot, nullptr);
    // The pilot is switched on and the car is told to take its input from it, in place of the
    // player's.
    pilot->setEnabled(true);
    drive.takeInput(InputSource::Autopilot);

    // A raised index_ is the sign of a pickup, which must also show the button and fill the tank.
    ASSERT_TRUE(runUntil([&] { return player->index_ > 0; }, 90.0f)) << "no nitro pickup";
    EXPECT_TRUE(booster->object().activeSelf());
    ASSERT_NE(booster->fillNos.get(), nullptr);
    EXPECT_GT(booster->fillNos->fillAmount, 0.9f);

    ASSERT_TRUE(runUntil([&] { return race->isWin; }, 240.0f)) << "never reached the finish";
    EXPECT_NE(player->checkPosition.get(), spawn) << "checkpoints on the way moved it";
    EXPECT_FALSE(drive.engineRunning);
    EXPECT_TRUE(race->FinishCamera && race->FinishCamera->activeSelf());
    // The engine is already off when the win is seen; the controller is checked only after
    // islevelComplete has cleared, which may take up to a second.
    EXPECT_TRUE(runUntil([&] { return !race->islevelComplete; }, 1.0f));
    EXPECT_FALSE(drive.enabled());
    // Crossing the finish must not count as a fall as well.
    EXPECT_FALSE(race->failPanel && race->failPanel->activeSelf());
}

// Unlike in a level, the button needs no pickup and holding it uses up nothing.
TEST_F(ZoneRaceScene, InTheCityTheNitroButtonIsThereFromTheStartAndNeverRunsDry) {
    enterScene("Main");
    game->store().setInt("TutStates", 17);
    enterScene("FreeMode");
    rt().frame(frameSeconds);

    playercontroller* player = playercontroller::instance(rt());
    Booster* booster = Booster::instance(rt());
    ASSERT_NE(player, nullptr);
    ASSERT_NE(booster, nullptr);
    EXPECT_TRUE(player->object().activeInHierarchy());
    EXPECT_TRUE(booster->object().activeSelf());
    ASSERT_NE(booster->fillNos.get(), nullptr);
    const float tank = booster->fillNos->fillAmount;
    booster->press();
    // The boost torque is set by the press itself, before another frame runs.
    EXPECT_EQ(player->object().get<VehicleController>()->engineTorque, Booster::boostTorque);
    // Here the wait is meant to run out: the button is held for the full 8 s and must not vanish.
    EXPECT_FALSE(runUntil([&] { return !booster->object().activeSelf(); }, 8.0f));
    // Compared exactly, since even a small drain would break the rule.
    EXPECT_EQ(booster->fillNos->fillAmount, tank);
    booster->release();
}

} // namespace
} // namespace rr
