/*
 * Plays whole races on the scene fixture and checks what the results screen pays, stores and
 * shows. A test writes its level and unlock keys first, starts the race, then either stops at the
 * open panel with finishAfter or goes on through the claim with finishAndClaim. Payment arrives a
 * moment after the claim, and stars and counters take longer still, so the checks are spaced out
 * with runFor. The store outlives each race, so a test that runs several sets its totals again or
 * counts on the sum.
 */
#include "RaceSceneFixture.h"

#include "ads/RewardManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "shell/GameSession.h"

#include <cstdint>

namespace rr::test {
namespace {

class Results : public RaceSceneFixture {
  protected:
    // Both values are zero-based indices. Call it before startRace; it touches the first mode's
    // keys only, as the second mode keeps its own under SelectedLevel1 and Unlock1.
    void atLevel(int level, int unlocked) {
        store().setInt("SelectedLevel", level);
        store().setInt("Unlock", unlocked);
    }
    // Counts by each star's own switch, so a hidden parent panel does not lower the number.
    int starsShown() {
        int n = 0;
        for (const Ref<Image>& star : race().starsprite)
            n += star->object().activeSelf() ? 1 : 0;
        return n;
    }
};

// 24 s lies in the top grade (10 s to just under 50 s): the first level pays its flat 1000 coins,
// 20 x 3 = 60 points and three stars. The 200 coins stored beforehand show that the reward is
// added to the purse, not written over it.
TEST_F(Results, FinishedLevelPaysCoinsScoreAndStarsAndRunsTheCounters) {
    atLevel(0, 0);
    store().setInt("earn", 200);
    startRace();
    finishAfter(24.0f);
    EXPECT_TRUE(shown(race().completePanel));
    EXPECT_EQ(race().timetext->text, "0 : 24");
    // The first text carries the plain reward, the second the doubled one.
    EXPECT_EQ(race().cliamText[0]->text, "1000");
    EXPECT_EQ(race().cliamText[1]->text, "2000");
    EXPECT_EQ(store().getInt("earn"), 200); // nothing paid before the claim
    ASSERT_TRUE(press("Claim"));
    // The claim pays with a delay, so the store is read only after this wait.
    runFor(1.1f);
    EXPECT_EQ(store().getInt("earn"), 1200);
    EXPECT_EQ(store().getInt("Score"), 60);
    EXPECT_EQ(store().getInt("TotalStars"), 3);
    EXPECT_EQ(store().getInt("Unlock"), 1);
    EXPECT_FALSE(shown(race().hideClaimButton));
    EXPECT_TRUE(shown(race().onClaimActiveButtons));
    EXPECT_FALSE(race().car->activeSelf());
    // The stars and the counters run on after the payment; reading them sooner would catch them
    // halfway.
    runFor(2.5f);
    EXPECT_EQ(starsShown(), 3);
    EXPECT_EQ(race().coinsText->text, "1000");
    EXPECT_EQ(race().scoreText->text, "60");
    EXPECT_EQ(race().totalCoinsShow->text, "1200");
    EXPECT_FALSE(race().isCoinsRound);
}

// The coin counter counts in its level's steps and stops at the last step within the reward
// (level 3: steps of 18 up to 1566 of 1575); the top bar's total still ends at what is stored.
TEST_F(Results, TopBarTotalEndsAtTheStoredCoinsWhereverTheCounterStops) {
    struct Case {
        int level;
        int reward;
        const char* lastStep;
    };
    // Level index 2 at 30 s earns 1575. Its counter stops at 87 x 18 = 1566, as one more step
    // would give 1584, while the total must read 300 + 1575 = 1875. Level index 0 lands on its
    // reward exactly.
    for (const Case c : {Case{2, 1575, "1566"}, Case{0, 1000, "1000"}}) {
        SCOPED_TRACE(testing::Message() << "level index " << c.level);
        store().setInt("earn", 300);
        atLevel(c.level, 19);
        startRace();
        finishAndClaim(30.0f);
        ASSERT_EQ(store().getInt("earn"), 300 + c.reward);
        // The frame limit turns a counter that never stops into a failed assertion instead of an
        // endless loop.
        for (int frame = 0; frame < 600 && race().isCoinsRound; ++frame)
            frames(1);
        ASSERT_FALSE(race().isCoinsRound) << "the counter never stopped";
        EXPECT_EQ(race().coinsText->text, c.lastStep);
        EXPECT_EQ(race().totalCoinsShow->text, std::to_string(300 + c.reward));
    }
}

// Follows the grade into coins, score and stars. Level index 3 at 50 s gets grade 2: 2 x 550 =
// 1100 coins and 20 x 4 x 2 = 160 points. At 9.9 s there is no grade and nothing is paid, except
// on the first level, whose 1000 coins do not depend on the grade.
TEST_F(Results, GradeSetsStarsAndNoGradeUnderTenSeconds) {
    struct Case {
        int level;
        float seconds;
        int coins;
        int score;
        int stars;
    };
    for (const Case c : {Case{3, 9.9f, 0, 0, 0}, Case{0, 9.9f, 1000, 0, 0},
                         Case{3, 50.0f, 1100, 160, 2}, Case{3, 90.0f, 550, 80, 1}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " at " << c.seconds << " s");
        // All three totals add up across races, so each case starts them from zero.
        store().setInt("earn", 0);
        store().setInt("Score", 0);
        store().setInt("TotalStars", 0);
        atLevel(c.level, 19);
        startRace();
        finishAndClaim(c.seconds);
        EXPECT_EQ(store().getInt("earn"), c.coins);
        EXPECT_EQ(store().getInt("Score"), c.score);
        EXPECT_EQ(store().getInt("TotalStars"), c.stars);
        // Also gives a star that should stay dark the time to light up wrongly.
        runFor(2.5f);
        EXPECT_EQ(starsShown(), c.stars);
    }
}

// Finishing level n stores n + 1 only when n is the highest one open: 18 with 18 open gives 19,
// while 3 with 5 open leaves 5. A negative value acts as 0 in that comparison but is not repaired
// by itself, so level 3 leaves -5 as it is and only level 0 turns it into 1. The two integer
// limits make sure the sum never wraps.
TEST_F(Results, OnlyTheHighestUnlockedLevelUnlocksTheNextAndNeverPastTheLast) {
    struct Case {
        int level;
        int unlocked;
        int after;
    };
    // A damaged store's negative value counts as level 1 open; one past the last stays put.
    for (const Case c :
         {Case{0, 0, 1}, Case{3, 5, 5}, Case{18, 18, 19}, Case{19, 19, 19}, Case{0, -5, 1},
          Case{0, INT32_MIN, 1}, Case{3, -5, -5}, Case{19, INT32_MAX, INT32_MAX}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", unlocked " << c.unlocked);
        atLevel(c.level, c.unlocked);
        startRace();
        finishAndClaim(30.0f);
        EXPECT_EQ(store().getInt("Unlock"), c.after);
    }
}

// A plain claim followed by a second press and a late doubled reward must still pay 1575 once and
// move the unlock one step, from 2 to 3.
TEST_F(Results, ClaimPaysOnceWhateverComesAfter) {
    atLevel(2, 2);
    startRace();
    finishAfter(30.0f);
    ASSERT_TRUE(press("Claim"));
    EXPECT_FALSE(press("Claim")); // the claim buttons stop reacting at once
    race().Claim2();              // a video that pays late
    // Longer than the payment delay, so a second payment would have reached the store by now.
    runFor(2.0f);
    EXPECT_EQ(store().getInt("earn"), 1575);
    // The game's own coin count has to agree with the store.
    EXPECT_EQ(GamePlayController::coins(rt), 1575);
    EXPECT_EQ(store().getInt("Unlock"), 3);
}

// Pressing the button pays nothing by itself; it tells the RewardManager which reward is wanted.
// The direct calls to Claim2 take the place of the video's payout, and the second one must be
// ignored: 2 x 1575 = 3150, not 6300.
TEST_F(Results, DoubledClaimPaysTwiceTheRewardOnce) {
    atLevel(2, 2);
    startRace();
    finishAfter(30.0f);
    ASSERT_TRUE(press("Claim*2"));
    ASSERT_NE(RewardManager::Instance(rt), nullptr);
    EXPECT_EQ(RewardManager::Instance(rt)->RewardType, RewardId::DoubledLevelReward);
    race().Claim2();
    race().Claim2();
    EXPECT_FALSE(press("Claim"));
    runFor(2.0f);
    EXPECT_EQ(store().getInt("earn"), 3150);
}

// A reward that arrives mid-race is dropped, and the race must not count as claimed, or the real
// claim after the finish would be lost.
TEST_F(Results, DoubledRewardBeforeTheFinishPaysNothing) {
    startRace();
    race().Claim2();
    runFor(2.0f);
    EXPECT_EQ(store().getInt("earn"), 0);
    EXPECT_FALSE(race().claimed());
}

// The new totals must be stored before anything is compared or posted. With the old 8 stars the
// ten-star achievement 4 would be missed, and the posted score would lack this race's 300 points.
TEST_F(Results, TotalScoreIsSettledBeforeItsAchievementsAndThePost) {
    atLevel(4, 4);
    store().setInt("Score", 990);
    store().setInt("TotalStars", 8);
    startRace();
    finishAndClaim(30.0f);
    // Level 5 at three stars: 300 points, so 1290 in all; 11 stars.
    EXPECT_EQ(store().getInt("Score"), 1290);
    EXPECT_TRUE(games.reported("score 1290"));
    for (const char* a : {"achievement 2", "achievement 8", "achievement 4", "achievement 9"})
        EXPECT_TRUE(games.reported(a)) << a;
    // These must stay unreported; 6, for one, needs 20 stars and the total is only 11.
    for (const char* a : {"achievement 14", "achievement 6", "achievement 10"})
        EXPECT_FALSE(games.reported(a)) << a;
}

// The total goes from 18 to 21 without ever being 20, so a test for equality would miss
// achievement 6.
TEST_F(Results, StarAchievementsGoByThresholdsEvenWhenOneIsJumped) {
    atLevel(0, 0);
    store().setInt("TotalStars", 18); // 21 after three stars: past both 10 and 20
    startRace();
    finishAndClaim(20.0f);
    EXPECT_TRUE(games.reported("achievement 4"));
    EXPECT_TRUE(games.reported("achievement 6"));
    EXPECT_FALSE(games.reported("achievement 12"));
}

// Coins and score are shared between the modes, but level, unlock and list position are kept
// apart. Index 9 pays 3000 coins and 20 x 10 x 3 = 600 points; reading the first mode's index 0 by
// mistake would give 1000 and 60.
TEST_F(Results, SecondModePaysItsOwnLevelAndReportsNoFirstModeLevel) {
    store().setInt("SelectedLevel", 0);
    store().setInt("SelectedLevel1", 9);
    store().setInt("Unlock1", 9);
    startRace("ImpossibleReradu");
    finishAndClaim(30.0f);
    EXPECT_EQ(store().getInt("earn"), 3000);
    EXPECT_EQ(store().getInt("Score"), 600);
    EXPECT_EQ(store().getInt("Unlock1"), 10);
    EXPECT_EQ(store().getInt("Unlock"), 0);
    EXPECT_FLOAT_EQ(store().getFloat("ContainerPos1"), -4283.0f);
    EXPECT_FALSE(store().hasKey("ContainerPos"));
    EXPECT_FALSE(games.reported("achievement 10"));
}

// A fall stops the clock and opens the failure panel, but once isWin is set Fail must change
// nothing, the clock included.
TEST_F(Results, FallShowsTheFailurePanelUnlessTheFinishWasCrossed) {
    startRace();
    race().Fail();
    EXPECT_TRUE(shown(race().failPanel));
    EXPECT_TRUE(shown(race().upperBar));
    EXPECT_FLOAT_EQ(rt.clock().timeScale(), 0.0f);
    EXPECT_FALSE(shown(race().RevivePanel));
    ASSERT_TRUE(press("Restart"));
    // Lets the restart take effect before the race is touched again.
    frames(2);
    race().isWin = true;
    race().Fail();
    EXPECT_FALSE(shown(race().failPanel));
    EXPECT_FLOAT_EQ(rt.clock().timeScale(), 1.0f);
}

// The Next key is a one-time flag. Finishing level index 3 goes to the list and leaves the flag
// set, so the first pass of the loop below still gets its detour; that pass clears it, and the
// second goes to the list.
TEST_F(Results, NextGoesToTheListOrOnceToTheGarage) {
    store().setInt("Next", 1);
    atLevel(3, 3);
    startRace();
    finishAndClaim(30.0f);
    ASSERT_TRUE(press("Next"));
    frames(1);
    EXPECT_EQ(rt.activeSceneName(), "LevelSelction");
    // The stored selection and the session's opening level both move on to the next index and must
    // agree.
    EXPECT_EQ(store().getInt("SelectedLevel"), 4);
    EXPECT_EQ(GameSession::of(rt).openingLevel, 4);

    // After the first level with coins to spend: the garage, once.
    for (const char* expected : {"Main", "LevelSelction"}) {
        atLevel(0, 5);
        startRace();
        finishAndClaim(30.0f);
        ASSERT_TRUE(press("Next"));
        frames(1);
        EXPECT_EQ(rt.activeSceneName(), expected);
        EXPECT_EQ(store().getInt("Next"), 0);
    }
}

// Index 19 is the last, so both ways out must leave it in place: 20 would have no row in the
// reward table. The 5000 coins and the cleared CivicUnlock bring up the car offer that CivicYes
// belongs to.
TEST_F(Results, LastLevelLeadsToTheGarageAndNoKeyIsLeftPastIt) {
    for (const char* button : {"Next", "CivicYes"}) {
        SCOPED_TRACE(button);
        atLevel(19, 19);
        store().setInt("earn", 5000);
        store().setInt("CivicUnlock", 0);
        startRace();
        finishAndClaim(30.0f);
        ASSERT_TRUE(press(button));
        frames(1);
        EXPECT_EQ(rt.activeSceneName(), "Main");
        EXPECT_EQ(store().getInt("SelectedLevel"), 19);
        EXPECT_EQ(GameSession::of(rt).openingLevel, 19);
    }
}

// Declining the like panel clears its key, while "No" on the rate-us panel only closes it and
// leaves its key at 1.
TEST_F(Results, LikeRateAndCarOffersFollowTheirKeys) {
    store().setInt("Rateus", 1);
    store().setInt("LikePanel", 1);
    atLevel(7, 7);
    startRace();
    finishAndClaim(30.0f);
    EXPECT_TRUE(shown(race().likePanel));
    EXPECT_TRUE(shown(race().rateusPanel));
    EXPECT_FALSE(shown(race().CivicUnlockPanel)); // 2400 coins: not enough for car 1
    ASSERT_TRUE(press("LikeNo"));
    EXPECT_EQ(store().getInt("LikePanel"), 0);
    ASSERT_TRUE(press("No"));
    EXPECT_FALSE(shown(race().rateusPanel));
    EXPECT_EQ(store().getInt("Rateus"), 1);

    // With this race's 1575 the purse holds 4575, enough for the car offer that 2400 did not bring
    // up.
    store().setInt("earn", 3000);
    store().setInt("CivicUnlock", 0);
    atLevel(2, 2);
    startRace();
    finishAndClaim(30.0f);
    EXPECT_TRUE(shown(race().CivicUnlockPanel));
    EXPECT_FALSE(shown(race().likePanel));
    ASSERT_TRUE(press("CivicNo"));
    EXPECT_FALSE(shown(race().CivicUnlockPanel));
}

} // namespace
} // namespace rr::test
