/*
 * Checks the race scene as a whole: what it reads from the store at the start, the intro, the
 * tutorial step, the rear view, the steering choice, the timer and the sky. A test usually writes
 * store keys or settings, calls startRace, presses buttons by name or runs frames, and then
 * inspects the live controller and scene objects. Keys and settings are written first because the
 * scene picks them up while it loads. Restart loads the scene anew, so objects are looked up again
 * afterwards.
 */
#include "RaceSceneFixture.h"
#include "ZoneTestScene.h"

#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "race/BackCameraView.h"
#include "race/SpeedBracker.h"

#include <glm/glm.hpp>

namespace rr::test {
namespace {

class RaceScene : public RaceSceneFixture {
  protected:
    VehicleController* car() {
        SceneObject* o = race().car.get();
        return o ? o->get<VehicleController>() : nullptr;
    }
    // Walks all objects because the canvas is also examined while the intro keeps it inactive. If
    // several had the name, the last one visited would be returned.
    SceneObject* controlsCanvas() {
        SceneObject* found = nullptr;
        rt.forEachObject([&](SceneObject& o) {
            if (o.name() == "DrivingControls")
                found = &o;
        });
        return found;
    }
    Camera* raceCamera() {
        SceneObject* view = race().followCamera.get();
        return view ? view->get<Camera>() : nullptr;
    }
};

// Uses level 4 and car 3, not 0, so that falling back to the defaults could not pass. The upgrade
// keys carry the car's number, as in "speed3".
TEST_F(RaceScene, StartsTheStoredLevelWithTheStoredCarAndItsUpgrades) {
    store().setInt("SelectedLevel", 4);
    store().setInt("vehical", 3);
    store().setInt("speed3", 140);
    store().setInt("accel3", 22000);
    store().setFloat("steering3", 40.5f);
    startRace();
    EXPECT_EQ(race().level, 4);
    // The stored level counts from 0 and the label from 1, so 4 is shown as 5.
    EXPECT_EQ(race().levelNumber->text, "Level : 5");
    for (std::size_t i = 0; i < race().levels.size(); ++i)
        EXPECT_EQ(race().levels[i]->activeSelf(), i == 4) << "level " << i;
    ASSERT_NE(car(), nullptr);
    EXPECT_EQ(race().vehical.get(), race().vehicals[3].get());
    EXPECT_FLOAT_EQ(car()->topSpeed, 140.0f);
    EXPECT_FLOAT_EQ(car()->engineTorque, 22000.0f);
    EXPECT_FLOAT_EQ(car()->maxSteerAngle, 40.5f);
    EXPECT_TRUE(car()->enabled());
    const SceneObject* spawn = rt.findByName("SpawnPoint");
    ASSERT_NE(spawn, nullptr);
    // startRace has already run two frames of the scene, so the car may have moved slightly from
    // its spawn point.
    EXPECT_LT(glm::distance(race().car->transform().position(), spawn->transform().position()),
              2.0f);
    EXPECT_TRUE(race().istimerRuning);
}

// The speed zones of the shipped tracks carry their script: the car's pass through each is
// noted in the log, beside the car's own retuning.
TEST_F(RaceScene, SpeedZonesOfTheBuiltTrackNoteTheCarsPass) {
    struct Case {
        int level;
        const char* zone;
        float topSpeed;
    };
    for (const Case c : {Case{0, "TriggerEnter", 600.0f}, Case{1, "TriggerExit", 40.0f}}) {
        SCOPED_TRACE(c.zone);
        store().setInt("SelectedLevel1", c.level);
        startRace("ImpossibleReradu");
        SceneObject* zone = rt.findByName(c.zone);
        ASSERT_NE(zone, nullptr);
        EXPECT_NE(zone->get<SpeedBracker>(), nullptr);
        // Created after the scene has started and anew for each case, so lines from loading or
        // from the previous zone are not counted.
        LogCapture log;
        // Puts the car just above the zone's origin and turned the same way, so no driving is
        // needed. The three frames let the contact register, and the pass must still be logged
        // exactly once.
        race().car->get<RigidBody>()->teleport(zone->transform().position() +
                                                   glm::vec3(0.0f, 0.7f, 0.0f),
                                               zone->transform().rotation());
        frames(3);
        EXPECT_EQ(log.countContaining(std::string("the player's car entered ") + c.zone), 1);
        EXPECT_FLOAT_EQ(car()->topSpeed, c.topSpeed);
    }
}

TEST_F(RaceScene, DamagedCarAndLevelKeysRaceCarOneOnTheFirstLevel) {
    struct Case {
        int vehical;
        int level;
    };
    // Covers values far too high, negative ones, and the first index past each end: cars run from
    // 0 to 9 and levels from 0 to 19.
    for (const Case c : {Case{42, 33}, Case{-1, -5}, Case{10, 20}}) {
        SCOPED_TRACE(testing::Message() << "vehical " << c.vehical << ", level " << c.level);
        store().setInt("vehical", c.vehical);
        store().setInt("SelectedLevel", c.level);
        startRace();
        EXPECT_EQ(race().level, 0);
        EXPECT_TRUE(race().levels[0]->activeSelf());
        EXPECT_EQ(race().vehical.get(), race().vehicals[0].get());
        EXPECT_NE(car(), nullptr);
    }
}

TEST_F(RaceScene, SecondModeShowsItsOwnLevelKey) {
    // The two keys hold different levels, so reading the wrong one would show level 2 instead of
    // 6.
    store().setInt("SelectedLevel", 2);
    store().setInt("SelectedLevel1", 6);
    startRace("ImpossibleReradu");
    EXPECT_EQ(race().level, 6);
    EXPECT_EQ(race().levelNumber->text, "Level : 7");
}

TEST_F(RaceScene, FirstRaceSeedsItsKeysAndLaterRacesKeepThem) {
    startRace();
    EXPECT_EQ(store().getInt("CarControl"), 0);
    EXPECT_TRUE(store().hasKey("CivicUnlock"));
    EXPECT_EQ(store().getInt("Rateus"), 0);
    EXPECT_EQ(store().getInt("LikePanel"), 1);
    EXPECT_EQ(store().getInt("Next"), 1);
    // Rateus is moved away from its seeded 0, so seeding it again on the restart would be noticed.
    store().setInt("Rateus", 1);
    store().setInt("CivicUnlock", 1);
    ASSERT_TRUE(press("Paus"));
    ASSERT_TRUE(press("Restart"));
    // The restart loads the scene over the following frames; the keys are checked only once the
    // new race has had time to seed them.
    frames(2);
    EXPECT_EQ(store().getInt("Rateus"), 1);
    EXPECT_EQ(store().getInt("CivicUnlock"), 1);
}

TEST_F(RaceScene, IntroHoldsTheControlsForItsWholeSeconds) {
    store().setInt("TutStates", 6);
    startRace();
    ASSERT_NE(controlsCanvas(), nullptr);
    // With startRace's two frames this comes to about 2.83 s, just short of the 3 s intro; the 0.4
    // s below takes it to about 3.23 s. Both sides of the limit are tested without relying on the
    // exact frame.
    runFor(2.8f);
    EXPECT_FALSE(controlsCanvas()->activeSelf());
    EXPECT_FALSE(raceCamera()->enabled());
    EXPECT_FALSE(race().tutStates[0]->object().activeSelf());
    runFor(0.4f);
    EXPECT_TRUE(controlsCanvas()->activeSelf());
    EXPECT_TRUE(raceCamera()->enabled());
    EXPECT_TRUE(race().tutStates[0]->object().activeSelf());
    // The driving step of the tutorial slows time to 0.3, and only once the intro is over and the
    // step is on screen.
    EXPECT_FLOAT_EQ(rt.clock().timeScale(), 0.3f);
    EXPECT_EQ(rt.findByName("IntroCamera"), nullptr);
}

TEST_F(RaceScene, IntroOfNoSecondsEndsAtOnceAndLeavesTheTimeScaleOutsideTheTutorial) {
    settings.race.introSeconds = 0;
    // With 17 no tutorial step is due, so the end of the intro must leave the time scale at 1
    // instead of slowing it to 0.3.
    store().setInt("TutStates", 17);
    startRace();
    EXPECT_TRUE(controlsCanvas()->activeSelf());
    EXPECT_TRUE(raceCamera()->enabled());
    EXPECT_FALSE(race().tutStates[0]->object().activeSelf());
    EXPECT_FLOAT_EQ(rt.clock().timeScale(), 1.0f);
}

TEST_F(RaceScene, FirstThrottleEndsTheDrivingTutorialStep) {
    settings.race.introSeconds = 0;
    store().setInt("TutStates", 6);
    startRace();
    ASSERT_TRUE(race().tutStates[0]->object().activeSelf());
    std::vector<Button*> pedal = UiQuery::pressableButtons(rt, "Throttle");
    ASSERT_EQ(pedal.size(), 1u);
    // The pedal is pressed and held over the frames, not clicked, because the step ends on
    // throttle input. The state moves from 6 to 7 and normal speed returns.
    pedal.front()->pointerDown();
    frames(3);
    EXPECT_EQ(store().getInt("TutStates"), 7);
    EXPECT_FALSE(race().tutStates[0]->object().activeSelf());
    EXPECT_FLOAT_EQ(rt.clock().timeScale(), 1.0f);
}

TEST_F(RaceScene, RearViewIsOnExactlyWhileTheCarReverses) {
    settings.race.introSeconds = 0;
    startRace();
    BackCameraView* rearView = BackCameraView::instance(rt);
    ASSERT_NE(rearView, nullptr);
    const Camera* mirror = rearView->object().get<Camera>();
    EXPECT_FALSE(mirror->enabled());
    Button* brake = UiQuery::pressableButtons(rt, "Brake").front();
    Button* throttle = UiQuery::pressableButtons(rt, "Throttle").front();
    runFor(1.0f); // the car settles on its wheels
    // From a standstill a held brake turns into reverse, and 1.5 s is enough for the car to move
    // backwards. isCamera and the camera's enabled flag are both checked, since they have to
    // change together.
    brake->pointerDown();
    runFor(1.5f);
    EXPECT_TRUE(rearView->isCamera);
    EXPECT_TRUE(mirror->enabled());
    brake->pointerUp();
    throttle->pointerDown();
    runFor(0.5f);
    EXPECT_FALSE(rearView->isCamera);
    EXPECT_FALSE(mirror->enabled());
}

// CarControl stores 3 for the wheel, 1 for tilt and 0 for the left and right buttons, and at most
// one of the two steering flags is on. The menu offers one button at a time: after Steering comes
// Tilday, after that LRbtn, so the presses must come in this order.
TEST_F(RaceScene, SteeringButtonsStoreTheModeAndWheelSurvivesARestart) {
    startRace();
    VehicleSettings& package = VehicleSettings::of(rt);
    ASSERT_TRUE(press("Paus"));
    ASSERT_TRUE(press("Steering"));
    EXPECT_EQ(store().getInt("CarControl"), 3);
    EXPECT_FALSE(package.steerByTilt);
    EXPECT_TRUE(package.steerByWheel);
    EXPECT_TRUE(shown(race().tildaybtn));
    EXPECT_FALSE(shown(race().LRbtn));
    ASSERT_TRUE(press("Restart"));
    frames(2);
    // The wheel changes nothing at the start: the package keeps it.
    EXPECT_TRUE(VehicleSettings::of(rt).steerByWheel);
    EXPECT_FALSE(VehicleSettings::of(rt).steerByTilt);
    ASSERT_TRUE(press("Paus"));
    ASSERT_TRUE(press("Tilday"));
    EXPECT_EQ(store().getInt("CarControl"), 1);
    EXPECT_TRUE(VehicleSettings::of(rt).steerByTilt);
    EXPECT_FALSE(VehicleSettings::of(rt).steerByWheel);
    ASSERT_TRUE(press("LRbtn"));
    EXPECT_EQ(store().getInt("CarControl"), 0);
    EXPECT_FALSE(VehicleSettings::of(rt).steerByTilt);
    EXPECT_FALSE(VehicleSettings::of(rt).steerByWheel);
}

TEST_F(RaceScene, TimerStandsStillWhileThePauseMenuIsOpen) {
    startRace();
    runFor(1.0f);
    ASSERT_TRUE(press("Paus"));
    EXPECT_TRUE(shown(race().pausPanel));
    // Read after press() has run its frame with the menu open, so the two seconds that follow must
    // add nothing at all.
    const float paused = race().timer;
    runFor(2.0f);
    EXPECT_FLOAT_EQ(race().timer, paused);
    ASSERT_TRUE(press("Resume"));
    EXPECT_FALSE(shown(race().pausPanel));
    runFor(1.0f);
    // press("Resume") runs a frame of its own, so the timer may be about 0.017 s ahead; 0.05
    // allows three frames.
    EXPECT_NEAR(race().timer, paused + 1.0f, 0.05f);
}

TEST_F(RaceScene, LastSkyIsNeverDrawn) {
    startRace();
    const Environment* look = rt.findObjectOfType<Environment>();
    ASSERT_NE(look, nullptr);
    const std::string last = race().skyboxes.back().name;
    // Guards against a choice that never varies: always taking the first sky would pass the check
    // against the last one. It needs at least three skies, as neither the first nor the last can
    // set it.
    bool other = false;
    for (int i = 0; i < 200; ++i) {
        race().ChangeSkyboxes();
        EXPECT_NE(look->sky.name, last);
        other = other || look->sky.name != race().skyboxes.front().name;
    }
    EXPECT_TRUE(other);
}

} // namespace
} // namespace rr::test
