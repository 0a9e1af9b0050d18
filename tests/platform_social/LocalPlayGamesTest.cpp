#include "platform/social/LocalPlayGames.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/social/PlayGamesToast.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiQuery.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace rr {
namespace {

PlayGamesCatalogue catalogue() {
    PlayGamesCatalogue c;
    c.leaderboard = {"board", "Total score"};
    // The position in this list is the number that achievementUnlocked takes, counted from 1: "a2"
    // is number 2, and "Third" fills the row named PlayGamesAchievementName3.
    c.achievements = {{"a1", "First"}, {"a2", "Second"}, {"a3", "Third"}};
    return c;
}

// The service is built on a runtime that already has its scene, with records held in memory so
// that no test sees another's scores. It sits in an optional so that a test can end it early, and
// it is declared after the runtime so that it otherwise goes first.
class LocalPlayGamesTest : public ::testing::Test {
  protected:
    explicit LocalPlayGamesTest(bool askPlayer = false) {
        rt.catalogue().add("Game", [](Scene& s) { s.create("Ground"); });
        rt.startWith("Game");
        games.emplace(rt, catalogue(), PlayGamesRecords::inMemory(), askPlayer);
    }

    void frame() { rt.frame(1.0f / 60.0f); }

    // An answer callback that records what it was told.
    PlayGamesPlatform::Answer record() {
        return [this](bool ok) { answers.push_back(ok); };
    }

    // An empty callback is allowed here, as the outcome is read from authenticated(). A failed
    // ASSERT leaves just this helper, so the calling test would carry on after it.
    void signIn() {
        games->activate();
        games->authenticate({});
        frame();
        frame();
        ASSERT_TRUE(games->authenticated());
    }

    // Null means none or several: with two matching buttons a click could land on the wrong one,
    // so callers assert on the result before they press.
    Button* button(const char* name) {
        std::vector<Button*> found = UiQuery::pressableButtons(rt, name);
        return found.size() == 1 ? found.front() : nullptr;
    }

    Runtime rt;
    std::optional<LocalPlayGames> games;
    std::vector<bool> answers;
};

TEST_F(LocalPlayGamesTest, AnswersArriveOnALaterFrameNeverInsideTheCall) {
    games->activate();
    games->authenticate(record());
    // Checked before a frame has run, so an answer given inside authenticate() would fail here.
    EXPECT_TRUE(answers.empty());
    frame();
    frame();
    EXPECT_EQ(answers, std::vector<bool>{true}); // headless: no one to ask, the sign-in succeeds
    EXPECT_TRUE(games->authenticated());
}

TEST_F(LocalPlayGamesTest, ASignInBeforeActivationFails) {
    games->authenticate(record());
    frame();
    frame();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(games->authenticated());
}

TEST_F(LocalPlayGamesTest, AnsweredWhileTheGameIsPaused) {
    // With game time standing still, the answer must not wait on a scaled clock, or a paused game
    // would never hear it.
    rt.clock().setTimeScale(0.0f);
    games->activate();
    games->authenticate(record());
    frame();
    frame();
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(LocalPlayGamesTest, TheNextAnswerCanBeDecidedOnce) {
    games->activate();
    // The forced refusal is used up by the first sign-in. The second gets the headless default,
    // which gives false and then true.
    games->answerNextSignin(false);
    games->authenticate(record());
    frame();
    frame();
    EXPECT_FALSE(games->authenticated());
    games->authenticate(record());
    frame();
    frame();
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(LocalPlayGamesTest, ReportsAreRejectedWhileSignedOut) {
    games->reportScore(500, "board", record());
    games->reportProgress("a1", 100.0, record());
    frame();
    frame();
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    // A refusal must leave no trace: no best score at all, rather than a zero, and the achievement
    // still locked.
    EXPECT_EQ(games->bestScore(), std::nullopt);
    EXPECT_FALSE(games->achievementUnlocked(1));
}

TEST_F(LocalPlayGamesTest, SignedInReportsAreKeptAndUnknownIdsRejected) {
    signIn();
    games->reportScore(500, "board", record());
    games->reportScore(200, "board", record()); // accepted, but the best stays
    games->reportScore(900, "no-such-board", record());
    games->reportProgress("a2", 100.0, record());
    games->reportProgress("no-such-achievement", 100.0, record());
    frame();
    frame();
    // One answer per report in the order they were made. The 200 is answered true although 500
    // stays the best, so true means accepted, not improved.
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false, true, false}));
    EXPECT_EQ(games->bestScore(), 500);
    EXPECT_FALSE(games->achievementUnlocked(1));
    EXPECT_TRUE(games->achievementUnlocked(2));
    // Numbers run from 1 to 3 here, so 0 and 4 lie just outside the list and must read as locked.
    EXPECT_FALSE(games->achievementUnlocked(0));
    EXPECT_FALSE(games->achievementUnlocked(4));
}

TEST_F(LocalPlayGamesTest, AnUnlockPopsUpWhereTheGravitySaysForAFewSeconds) {
    signIn();
    frame(); // the sign-in's own pop-up
    games->setGravity(PopupGravity::Bottom);
    games->reportProgress("a3", 100.0, {});
    frame();
    frame();
    const std::vector<Label*> texts = UiQuery::activeNamed<Label>(rt, "PlayGamesToastText");
    // The sign-in's pop-up is still up beside the new one, and the newest comes last in the query.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts.back()->text, "Achievement unlocked: Third");
    const std::vector<Widget*> panels = UiQuery::activeNamed<Widget>(rt, "PlayGamesToastPanel");
    // Only the newest panel is measured, because the other was opened before the gravity was set.
    EXPECT_GT(panels.back()->screenRect().y, 360.0f);
    // Runs the pop-up's whole life at 60 frames a second, plus five frames to spare, so both texts
    // have expired.
    for (int i = 0; i < static_cast<int>(PlayGamesToast::seconds * 60) + 5; ++i)
        frame();
    EXPECT_TRUE(UiQuery::activeNamed<Label>(rt, "PlayGamesToastText").empty());
}

TEST_F(LocalPlayGamesTest, ScreensPauseTheGameUntilClosed) {
    signIn();
    games->reportScore(1234, "board", {});
    games->reportProgress("a1", 100.0, {});
    frame();
    games->showLeaderboard("board");
    EXPECT_EQ(games->screenOnView(), LocalPlayGames::Screen::Leaderboard);
    EXPECT_TRUE(rt.suspended());
    const std::vector<Label*> best = UiQuery::activeNamed<Label>(rt, "PlayGamesBestScore");
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best.front()->text, "1234");
    // The second request is dropped, not queued: after the close below, no screen is on view.
    games->showAchievements(); // one screen at a time
    EXPECT_EQ(games->screenOnView(), LocalPlayGames::Screen::Leaderboard);
    ASSERT_NE(button("PlayGamesClose"), nullptr);
    button("PlayGamesClose")->click();
    frame();
    EXPECT_FALSE(rt.suspended());
    EXPECT_EQ(games->screenOnView(), LocalPlayGames::Screen::None);

    games->showAchievements();
    const std::vector<Label*> summary = UiQuery::activeNamed<Label>(rt, "PlayGamesSummary");
    ASSERT_EQ(summary.size(), 1u);
    // Only "a1" was reported at 100, hence one of three. The third row still shows its name while
    // locked.
    EXPECT_EQ(summary.front()->text, "1 of 3 unlocked");
    EXPECT_EQ(UiQuery::activeNamed<Label>(rt, "PlayGamesAchievementName3").front()->text, "Third");
}

TEST_F(LocalPlayGamesTest, AnUnknownLeaderboardShowsNothing) {
    games->showLeaderboard("other");
    EXPECT_EQ(games->screenOnView(), LocalPlayGames::Screen::None);
    EXPECT_FALSE(rt.suspended());
}

TEST(LocalPlayGamesFile, SitsBesideTheProgressStore) {
    // The last extension gives way to the new ending, so "progress.db" becomes
    // "progress.playgames.db". A name without an extension just gains it.
    EXPECT_EQ(LocalPlayGames::fileBeside("/tmp/run-7/progress.db"),
              std::filesystem::path("/tmp/run-7/progress.playgames.db"));
    EXPECT_EQ(LocalPlayGames::fileBeside("/data/store"),
              std::filesystem::path("/data/store.playgames.db"));
}

// The same fixture with the player asked, so sign-in waits for a button instead of succeeding by
// itself.
class AskingPlayGamesTest : public LocalPlayGamesTest {
  protected:
    AskingPlayGamesTest() : LocalPlayGamesTest(true) {}
};

TEST_F(AskingPlayGamesTest, ThePromptSignsInOrCancels) {
    games->activate();
    games->authenticate(record());
    EXPECT_EQ(games->screenOnView(), LocalPlayGames::Screen::SigninPrompt);
    EXPECT_TRUE(rt.suspended());
    games->authenticate(record()); // a second ask while the first is open is turned down
    ASSERT_NE(button("PlayGamesCancel"), nullptr);
    button("PlayGamesCancel")->click();
    frame();
    frame();
    // One false belongs to the ask that was turned down and one to the cancelled prompt, so
    // neither caller is left without an answer.
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_FALSE(games->authenticated());
    EXPECT_FALSE(rt.suspended());

    // A cancel is not remembered: asking again brings the prompt back, now with a sign-in button
    // to press.
    games->authenticate(record());
    ASSERT_NE(button("PlayGamesSignin"), nullptr);
    button("PlayGamesSignin")->click();
    frame();
    frame();
    EXPECT_EQ(answers.back(), true);
    EXPECT_TRUE(games->authenticated());

    // Signed in, the account is remembered: no prompt again.
    games->authenticate(record());
    EXPECT_EQ(games->screenOnView(), LocalPlayGames::Screen::None);
}

TEST_F(AskingPlayGamesTest, TheServiceMayGoBeforeTheRuntime) {
    games->activate();
    games->authenticate(record());
    // The prompt outlives the service, as its button can still be pressed. The click must not
    // reach the destroyed service or call the waiting callback.
    games.reset();
    button("PlayGamesSignin")->click();
    frame();
    frame();
    EXPECT_TRUE(answers.empty());
}

} // namespace
} // namespace rr
