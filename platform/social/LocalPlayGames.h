#pragma once

#include "platform/runtime/Ref.h"
#include "platform/social/PlayGamesCatalogue.h"
#include "platform/social/PlayGamesPlatform.h"
#include "platform/social/PlayGamesRecords.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rr {

class PlayGamesScreen;
class Runtime;
class SceneObject;

// The play-games service of this game's desktop build: it keeps the player's best score and
// achievements in its own file (PlayGamesRecords) and draws the services' screens over the game.
// Answers come through the runtime on a later frame, never inside the call that asked.
//
// Sign-in: an account once signed in stays signed in across runs, as a phone keeps its account.
// Otherwise the player is asked (a prompt with "Sign in" and "Cancel") when there is someone to
// ask; headless there is no one, and the sign-in succeeds. answerNextSignin() decides the next
// answer instead, without a prompt (the script driver's `signin ok|fail`).
//
// Reports are rejected while nobody is signed in, and for ids the catalogue does not know.
class LocalPlayGames : public PlayGamesPlatform {
  public:
    enum class Screen { None, SigninPrompt, Leaderboard, Achievements };

    LocalPlayGames(Runtime& runtime, PlayGamesCatalogue catalogue,
                   std::unique_ptr<PlayGamesRecords> records, bool askPlayer);
    ~LocalPlayGames() override;
    LocalPlayGames(const LocalPlayGames&) = delete;
    LocalPlayGames& operator=(const LocalPlayGames&) = delete;

    // "progress.db" -> "progress.playgames.db" in the same folder: wherever the progress store
    // goes (a test's own folder included), the play-games records go with it.
    static std::filesystem::path fileBeside(const std::filesystem::path& progressStore);

    void activate() override;
    void authenticate(Answer answer) override;
    bool authenticated() const override { return records->signedIn(); }
    void setGravity(PopupGravity gravity) override { popups = gravity; }
    void reportScore(std::int64_t score, const std::string& leaderboardId, Answer answer) override;
    void reportProgress(const std::string& achievementId, double progress, Answer answer) override;
    void showLeaderboard(const std::string& leaderboardId) override;
    void showAchievements() override;

    // The next sign-in is answered so, without asking; once.
    void answerNextSignin(bool success) { forcedSignin = success; }
    // Achievement number 1 .. catalogue size, in the game's order.
    bool achievementUnlocked(int number) const;
    std::optional<std::int64_t> bestScore() const;
    const PlayGamesCatalogue& catalogue() const { return entries; }
    PlayGamesRecords& store() { return *records; }
    PopupGravity gravity() const { return popups; }
    bool activated() const { return isActive; }
    Screen screenOnView() const;

    // Runs the answers posted before this frame; the overlay layer calls it every frame.
    void tick();

  private:
    void post(std::function<void()> action);
    void answerLater(const Answer& answer, bool success);
    void finishSignin(const Answer& answer, bool success);
    bool screenOpen() const;
    void opened(PlayGamesScreen& screen, Screen kind);

    Runtime& rt;
    PlayGamesCatalogue entries;
    std::unique_ptr<PlayGamesRecords> records;
    bool askPlayer;
    bool isActive = false;
    PopupGravity popups = PopupGravity::Top;
    std::optional<bool> forcedSignin;
    bool signinPending = false;
    std::vector<std::function<void()>> incoming; // posted this frame
    std::vector<std::function<void()>> ready;    // run on the next tick
    Ref<PlayGamesScreen> screen;
    Screen screenKind = Screen::None;
    Ref<SceneObject> clockObject;
    // Read by the overlay objects before they reach this service, which may go first.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace rr
