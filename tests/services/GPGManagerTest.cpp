/*
 * Drives the play services manager through a garage scene over a headless local service, and
 * checks what reaches the stored progress, the sign-in button and the service. A test starts the
 * runtime, runs a frame so the manager can act, then clicks the button, sets a progress key or
 * calls the manager, and mostly runs more frames before it looks. The "Signin" key ties these
 * together: 1 offers the button and 0 hides it. Signing in pays 500 into "earn", so the balance
 * shows how often it was paid.
 */
#include "ServicesFixture.h"

#include <string>
#include <vector>

namespace rr {
namespace {

using GPGManagerTest = ServicesFixture;

// The fixture's scene creates the button inactive by default, so finding it shown means the
// manager turned it on.
TEST_F(GPGManagerTest, FirstLaunchOffersTheSignIn) {
    start();
    frame();
    EXPECT_TRUE(store().hasKey("Signin"));
    EXPECT_EQ(store().getInt("Signin"), 1);
    EXPECT_TRUE(signinShown());
}

TEST_F(GPGManagerTest, ASuccessfulSignInPaysOnceAndHidesTheButton) {
    start();
    frame();
    store().setInt("earn", 1200);
    signinButton()->click();
    frames(3);
    EXPECT_FALSE(signinShown());
    EXPECT_EQ(store().getInt("Signin"), 0);
    EXPECT_EQ(store().getInt("earn"), 1700);
    EXPECT_EQ(games->gravity(), PopupGravity::Bottom);
    // Ten more frames would expose a reward that is paid again while the player stays signed in.
    frames(10);
    EXPECT_EQ(store().getInt("earn"), 1700);
}

TEST_F(GPGManagerTest, AFailedSignInChangesNothing) {
    start();
    frame();
    store().setInt("earn", 1200);
    // The answer has to be set before the click, because the click starts the sign-in.
    games->answerNextSignin(false);
    signinButton()->click();
    frames(3);
    EXPECT_TRUE(signinShown());
    EXPECT_EQ(store().getInt("Signin"), 1);
    EXPECT_EQ(store().getInt("earn"), 1200);
    EXPECT_FALSE(games->authenticated());
}

TEST_F(GPGManagerTest, EveryGarageShowsTheButtonExactlyWhenSigninIsOne) {
    // With the scene showing the button by default, a hidden button in the second garage must come
    // from the stored 0.
    signinShownByScene = true;
    start();
    frame();
    GPGManager* first = GPGManager::Instance(rt);
    ASSERT_NE(first, nullptr);
    signinButton()->click();
    frames(3);
    ASSERT_EQ(store().getInt("Signin"), 0);

    load("Race");
    EXPECT_EQ(GPGManager::Instance(rt), first); // it survives the loads
    load("Main");
    EXPECT_EQ(GPGManager::Instance(rt), first); // the new garage's copy went
    // Every load of "Main" builds another manager, so a count of 1 means the newcomer was removed
    // and not kept beside the first.
    EXPECT_EQ(rt.findObjectsOfType<GPGManager>().size(), 1u);
    EXPECT_FALSE(signinShown());

    // Had the player not signed in, the next garage offers it again, whatever its default.
    store().setInt("Signin", 1);
    // The scene builder reads this flag during the load, so it must change first.
    signinShownByScene = false;
    load("Main");
    EXPECT_TRUE(signinShown());
}

TEST_F(GPGManagerTest, TutorialStepSixteenSignsInExactlyOnceOnTheNextFrame) {
    start();
    frame();
    // Starting from 0 makes the final 500 exactly one reward; two sign-ins would leave 1000.
    store().setInt("earn", 0);
    store().setInt("TutStates", 16);
    frame();
    EXPECT_EQ(store().getInt("TutStates"), 17);
    frames(30);
    EXPECT_EQ(store().getInt("earn"), 500);
    EXPECT_EQ(store().getInt("Signin"), 0);
    // Nothing else marks the tutorial as done: its achievement is reported with the sign-in.
    EXPECT_TRUE(games->achievementUnlocked(1));
}

// Signing in at step 10 already pays the 500. Reaching step 16 must still move the tutorial to 17
// and report achievement 1, but leave the balance alone.
TEST_F(GPGManagerTest, APlayerSignedInDuringTheTutorialIsNotPaidAgainAtItsEnd) {
    start();
    frame();
    store().setInt("earn", 0);
    store().setInt("TutStates", 10);
    signinButton()->click();
    frames(3);
    ASSERT_EQ(store().getInt("earn"), 500);
    store().setInt("TutStates", 16);
    frames(5);
    EXPECT_EQ(store().getInt("TutStates"), 17);
    EXPECT_EQ(store().getInt("earn"), 500);
    EXPECT_TRUE(games->achievementUnlocked(1));
}

TEST_F(GPGManagerTest, OtherTutorialStepsAreLeftAlone) {
    start();
    // 15 and 17 are the neighbours of the step that triggers the sign-in, and 0 is the start of
    // the tutorial.
    for (int step : {0, 15, 17}) {
        store().setInt("TutStates", step);
        frames(3);
        EXPECT_EQ(store().getInt("TutStates"), step);
    }
    EXPECT_FALSE(games->authenticated());
}

// The unlockers by number, as the race results, the showroom and the free drive call them.
using Unlocker = void (GPGManager::*)();
// The order matters: the test below takes entry n - 1 as the unlocker of achievement n.
const Unlocker unlockers[] = {
    &GPGManager::UnlockAchievment01, &GPGManager::UnlockAchievment02,
    &GPGManager::UnlockAchievment03, &GPGManager::UnlockAchievment04,
    &GPGManager::UnlockAchievment05, &GPGManager::UnlockAchievment06,
    &GPGManager::UnlockAchievment07, &GPGManager::UnlockAchievment08,
    &GPGManager::UnlockAchievment09, &GPGManager::UnlockAchievment10,
    &GPGManager::UnlockAchievment11, &GPGManager::UnlockAchievment12,
    &GPGManager::UnlockAchievment13, &GPGManager::UnlockAchievment14,
    &GPGManager::UnlockAchievment15, &GPGManager::UnlockAchievment16,
    &GPGManager::UnlockAchievment17, &GPGManager::UnlockAchievment18,
    &GPGManager::UnlockAchievment19, &GPGManager::UnlockAchievment20,
    &GPGManager::UnlockAchievment21, &GPGManager::UnlockAchievment22,
    &GPGManager::UnlockAchievment23,
};

TEST_F(GPGManagerTest, EachUnlockerReportsItsOwnAchievementOnly) {
    start();
    frame();
    signinButton()->click();
    frames(3);
    // Unlocks pile up on one account, so after round n exactly 1 to n must be unlocked. If
    // unlocker 5 reported achievement 6, round 5 would fail for both numbers.
    for (int n = 1; n <= 23; ++n) {
        SCOPED_TRACE("UnlockAchievment" + std::to_string(n));
        (GPGManager::Instance(rt)->*unlockers[n - 1])();
        frames(2);
        for (int other = 1; other <= 23; ++other)
            EXPECT_EQ(games->achievementUnlocked(other), other <= n) << "achievement " << other;
    }
}

TEST_F(GPGManagerTest, TheScoreAndStarMilestonesReachTheirAchievements) {
    // What the race results report for each milestone: the score of 100, 1000, 3000 and 5000
    // and the 10, 20, 50 and 75 stars, each on its own.
    struct Milestone {
        Unlocker unlock;
        const char* name;
    };
    const Milestone milestones[] = {
        {&GPGManager::UnlockAchievment02, "Score of 100"},
        {&GPGManager::UnlockAchievment08, "Score of 1000"},
        {&GPGManager::UnlockAchievment14, "Score of 3000"},
        {&GPGManager::UnlockAchievment21, "Score of 5000"},
        {&GPGManager::UnlockAchievment04, "Collect 10 stars"},
        {&GPGManager::UnlockAchievment06, "Collect 20 stars"},
        {&GPGManager::UnlockAchievment12, "Collect 50 stars"},
        {&GPGManager::UnlockAchievment16, "Collect 75 stars"},
    };
    start();
    frame();
    for (const Milestone& m : milestones) {
        SCOPED_TRACE(m.name);
        // Each milestone on a fresh account, signed in.
        games.emplace(rt, settings.catalogue, PlayGamesRecords::inMemory(), false);
        rt.provide<PlayGamesPlatform>(&*games);
        // Reports from a signed-out player are dropped, so the record is marked as signed in
        // directly, without going through the button.
        games->store().setSignedIn(true);
        (GPGManager::Instance(rt)->*m.unlock)();
        frames(2);
        // Collecting every unlocked name, and not just looking up the expected one, also catches a
        // milestone that unlocks something extra.
        std::vector<std::string> unlocked;
        for (const auto& entry : games->catalogue().achievements)
            if (games->store().unlocked(entry.id))
                unlocked.push_back(entry.name);
        EXPECT_EQ(unlocked, std::vector<std::string>{m.name});
    }
}

TEST_F(GPGManagerTest, ReportsWhileSignedOutAreDropped) {
    start();
    frame();
    GPGManager* manager = GPGManager::Instance(rt);
    manager->postScore(900);
    manager->UnlockAchievment05();
    frames(3);
    // No score at all is expected here, which is different from a best score of 0.
    EXPECT_EQ(games->bestScore(), std::nullopt);
    EXPECT_FALSE(games->achievementUnlocked(5));
}

TEST_F(GPGManagerTest, TheLeaderboardKeepsTheBestTotalScore) {
    start();
    frame();
    signinButton()->click();
    frames(3);
    GPGManager* manager = GPGManager::Instance(rt);
    manager->postScore(2500);
    // The lower score comes second, so a board that kept the latest score would show 1800.
    manager->postScore(1800);
    frames(2);
    EXPECT_EQ(games->bestScore(), 2500);
}

TEST_F(GPGManagerTest, TheButtonsOpenTheServicesScreens) {
    start();
    frame();
    GPGManager::Instance(rt)->ShowLeaderboard();
    EXPECT_EQ(games->screenOnView(), LocalPlayGames::Screen::Leaderboard);
    EXPECT_TRUE(rt.suspended());
}

TEST(GPGManagerAlone, WithoutAGarageOrAServiceNothingBreaks) {
    // Declared before the runtime, which gets only a raw pointer to it, so the store is destroyed
    // after the runtime.
    auto kv = KeyValueStore::inMemory();
    Runtime rt;
    rt.provide<KeyValueStore>(kv.get());
    rt.catalogue().add("Main", [](Scene& s) { s.create("GPGManager").add<GPGManager>(); });
    ASSERT_TRUE(rt.startWith("Main"));
    rt.frame(1.0f / 60.0f);
    GPGManager* manager = GPGManager::Instance(rt);
    ASSERT_NE(manager, nullptr);
    // Even with no service to sign in to, the tutorial must move on from 16 to 17.
    ProgressStore(*kv).setInt("TutStates", 16);
    rt.frame(1.0f / 60.0f);
    manager->Signin();
    manager->postScore(10);
    manager->UnlockAchievment23();
    // One past the last of the 23 achievements, so an unknown number must be harmless too.
    manager->unlockAchievement(24);
    manager->ShowAchievement();
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(ProgressStore(*kv).getInt("TutStates"), 17);
    EXPECT_EQ(ProgressStore(*kv).getInt("earn"), 0);
}

} // namespace
} // namespace rr
