#include "RaceSceneFixture.h"

#include "platform/input/FocusPause.h"

namespace rr::test {
namespace {

// Stepping away from the window (or losing the game controller) pauses a race as the pause
// button would, but only where that button could be pressed.
class RaceFocus : public RaceSceneFixture {
  protected:
    FocusPause focus;
    void SetUp() override { rt.provide<FocusPause>(&focus); }
    void stepAway() {
        focus.trigger(FocusPause::Reason::FocusLost);
        frames(1);
    }
};

TEST_F(RaceFocus, LeavingMidRaceOpensThePauseMenuAndResumeCarriesOn) {
    store().setInt("TutStates", 17);
    startRace();
    runFor(3.5f); // past the intro: the pause button is on screen
    stepAway();
    EXPECT_TRUE(shown(race().pausPanel));
    EXPECT_FLOAT_EQ(rt.clock().timeScale(), 0.0f);
    stepAway(); // a second time changes nothing
    ASSERT_TRUE(press("Resume"));
    EXPECT_FALSE(shown(race().pausPanel));
    EXPECT_FLOAT_EQ(rt.clock().timeScale(), 1.0f);
}

TEST_F(RaceFocus, NoPauseWhileThePauseButtonIsHiddenOrTimeStandsStill) {
    store().setInt("TutStates", 17);
    startRace();
    SceneObject* pause = rt.findByName("Paus");
    ASSERT_NE(pause, nullptr);
    pause->setActive(false);
    stepAway();
    EXPECT_FALSE(shown(race().pausPanel));
    EXPECT_FLOAT_EQ(rt.clock().timeScale(), 1.0f);

    pause->setActive(true);
    rt.clock().setTimeScale(0.0f); // as under the failure panel
    stepAway();
    EXPECT_FALSE(shown(race().pausPanel));
}

} // namespace
} // namespace rr::test
