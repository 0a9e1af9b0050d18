#include "RaceSceneFixture.h"
#include "platform/input/FocusPause.h"
#include "tests/support/PlayerFinger.h"

#include <gtest/gtest.h>

namespace rr::test {
namespace {

// What Esc (or a pad's Start) and a lost focus do on each of the race's screens: only what a
// player could press, never a pause menu out of sight, never an ad.
class RaceWayBack : public RaceSceneFixture {
  protected:
    PlayerFinger finger{rt};
    FocusPause focus;

    void SetUp() override {
        rt.provide<FocusPause>(&focus);
        settings.race.introSeconds = 0;
        store().setInt("TutStates", 17);
        store().setInt("ADD", 0);
    }
    void stepAway() { finger.stepAway(); }
};

TEST_F(RaceWayBack, MidRaceEscPausesAndThenResumes) {
    startRace();
    runFor(0.5f);
    EXPECT_EQ(finger.backName(), "Paus");
    finger.escape();
    EXPECT_TRUE(shown(race().pausPanel));
    EXPECT_EQ(finger.backName(), "Resume");
    stepAway(); // already paused: nothing more
    finger.escape();
    EXPECT_FALSE(shown(race().pausPanel));
    EXPECT_FLOAT_EQ(rt.clock().timeScale(), 1.0f);
}

TEST_F(RaceWayBack, OverTheResultsEscWaitsForTheClaimThenGoesOnAndFocusLossNeverPauses) {
    store().setInt("Next", 0); // the one-time detour to the garage is behind the player
    startRace();
    finishAfter(30.0f);
    ASSERT_TRUE(shown(race().completePanel));
    // Both claim buttons pay (one through a video): Esc presses neither.
    EXPECT_EQ(finger.backButton(), nullptr) << finger.backName();
    EXPECT_EQ(finger.whyNot("Paus"), "covered by \"CompletePanel\"");
    finger.escape();
    EXPECT_FALSE(shown(race().pausPanel));
    EXPECT_FALSE(race().claimed());
    stepAway();
    EXPECT_FALSE(shown(race().pausPanel));
    EXPECT_FLOAT_EQ(rt.clock().timeScale(), 1.0f);

    // The claim still pays in full after the player came back.
    EXPECT_TRUE(finger.tap("Claim"));
    runFor(1.1f);
    EXPECT_EQ(store().getInt("earn"), 1000);
    stepAway();
    EXPECT_FALSE(shown(race().pausPanel));
    EXPECT_EQ(finger.backName(), "Next");
    finger.escape();
    frames(1);
    EXPECT_EQ(rt.activeSceneName(), "LevelSelction");
}

TEST_F(RaceWayBack, OverTheFailurePanelEscDoesNothingAndAsksForNoAd) {
    startRace();
    runFor(0.5f);
    race().Fail();
    frames(1);
    ASSERT_TRUE(shown(race().failPanel));
    // The panel's ways out are a restart and the garage (which asks for an ad): neither is a
    // way back.
    EXPECT_EQ(finger.backButton(), nullptr) << finger.backName();
    finger.escape();
    stepAway();
    EXPECT_FALSE(shown(race().pausPanel));
    EXPECT_TRUE(shown(race().failPanel));
}

TEST_F(RaceWayBack, TheOffersAfterTheClaimCloseWithEsc) {
    // Level 8 (index 7) offers the like panel, and the rate-us one behind it.
    store().setInt("SelectedLevel", 7);
    store().setInt("LikePanel", 1);
    store().setInt("Rateus", 1);
    startRace();
    finishAfter(30.0f);
    ASSERT_TRUE(finger.tap("Claim"));
    runFor(1.1f);
    ASSERT_TRUE(shown(race().likePanel));
    ASSERT_TRUE(shown(race().rateusPanel));
    // The rate-us panel lies on top: Esc says "later" to it, then "not really" to the other.
    EXPECT_EQ(finger.backName(), "No");
    finger.escape();
    EXPECT_FALSE(shown(race().rateusPanel));
    EXPECT_EQ(finger.backName(), "LikeNo");
    finger.escape();
    EXPECT_FALSE(shown(race().likePanel));
    EXPECT_EQ(store().getInt("LikePanel"), 0);
    EXPECT_EQ(finger.backName(), "Next");
}

} // namespace
} // namespace rr::test
