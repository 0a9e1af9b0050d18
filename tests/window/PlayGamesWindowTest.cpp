/*
 * Checks the play-games screens by their pixels and by clicks in the window. open() starts a plain
 * red scene, builds the games service on the running runtime and signs in. Each test then brings
 * up a screen, looks up its button by name, clicks the button's centre and reads the outcome from
 * the service, the picture or a callback.
 */
#include "platform/social/LocalPlayGames.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiQuery.h"
#include "tests/window/WindowFixture.h"

#include <optional>

namespace rr::test {
namespace {

// The play-games screens as the player sees them: drawn over the game, taking its clicks.
class PlayGamesWindowTest : public WindowTest {
  protected:
    void open() {
        start([](Scene& s) {
            Image& ground = s.create("Ground").add<Image>();
            ground.rect = {0, 0, 1280, 720};
            ground.color = {0.9f, 0.1f, 0.1f, 1.0f}; // bright red: the dimmed game shows dark
        });
        PlayGamesCatalogue catalogue;
        catalogue.leaderboard = {"board", "Total score"};
        for (int i = 1; i <= 23; ++i)
            catalogue.achievements.push_back(
                {"a" + std::to_string(i), "Milestone " + std::to_string(i)});
        // Built in place only now, because it needs the runtime that start() has set going.
        games.emplace(*runtime, catalogue, PlayGamesRecords::inMemory(), true);
        games->store().setSignedIn(true);
        // Completes one entry of the 23, which gives the list an unlocked row to sample.
        games->store().reportProgress("a1", 100.0);
    }

    Rgb pixelAt(const Picture& shot, Letterbox::Point reference) const {
        // onScreen turns a reference point into a window point; the casts below then drop the
        // fraction to name one pixel.
        const Letterbox::Point at = onScreen(reference);
        return shot.at(static_cast<int>(at.x), static_cast<int>(at.y));
    }

    void TearDown() override { games.reset(); }

    std::optional<LocalPlayGames> games;
};

TEST_F(PlayGamesWindowTest, TheAchievementsListDrawsOverTheDimmedGameAndClosesOnAClick) {
    open();
    games->showAchievements();
    const Picture shot = shoot();
    const Rgb header = pixelAt(shot, {700, 40});              // the green title bar
    const Rgb star = pixelAt(shot, {92 + 22, 142 + 24 + 18}); // first row: unlocked, gold
    const Rgb dimmed = pixelAt(shot, {30, 710});              // the game under the dim
    EXPECT_GT(header.g, header.r + 40);
    EXPECT_GT(star.r, 180);
    EXPECT_GT(star.g, 130);
    EXPECT_LT(star.b, 120);
    // The ground's red of 0.9 is about 230 of 255, so under 120 means dimmed, and over 180 after
    // closing means the dim is gone.
    EXPECT_LT(dimmed.r, 120);

    Button* close = UiQuery::pressableButtons(*runtime, "PlayGamesClose").front();
    press(centreOf(*close));
    release(centreOf(*close));
    frames(3);
    EXPECT_EQ(games->screenOnView(), LocalPlayGames::Screen::None);
    const Picture after = shoot();
    EXPECT_GT(pixelAt(after, {30, 710}).r, 180);
}

TEST_F(PlayGamesWindowTest, ThePromptsButtonsAnswerTheSignIn) {
    open();
    // open() signed in, so sign out first for the prompt to have something to ask.
    games->store().setSignedIn(false);
    games->activate();
    // Empty until the callback runs, which tells no answer yet apart from a refusal.
    std::optional<bool> answer;
    games->authenticate([&](bool ok) { answer = ok; });
    frames(1);
    Button* cancel = UiQuery::pressableButtons(*runtime, "PlayGamesCancel").front();
    press(centreOf(*cancel));
    release(centreOf(*cancel));
    frames(4);
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(*answer);
    EXPECT_FALSE(games->authenticated());
}

} // namespace
} // namespace rr::test
