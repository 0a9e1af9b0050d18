/*
 * Answers sign-in, score and achievement requests from local records, and shows the matching
 * screens on the overlay layer. Answers and pop-ups are not run inside the request: they are
 * queued by post and run by tick, which a script on an overlay object calls each frame. Sign-in
 * has to be activated first, and scores and progress are refused until the records say the player
 * is signed in. One screen handle is shared by the prompt, the leaderboard and the achievement
 * list, so only one of them is open at a time.
 */
#include "platform/social/LocalPlayGames.h"

#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Script.h"
#include "platform/social/PlayGamesScreen.h"
#include "platform/social/PlayGamesScreens.h"

namespace rr {

namespace {
// Ticks the service from the overlay layer, which runs while the game is paused or suspended:
// the services answer whatever the game's time does.
class PlayGamesClock : public Script {
  public:
    PlayGamesClock(LocalPlayGames& service, std::weak_ptr<bool> alive)
        : service(service), alive(std::move(alive)) {}
    void onFrame() override {
        if (!alive.expired())
            service.tick();
    }

  private:
    LocalPlayGames& service;
    std::weak_ptr<bool> alive;
};
} // namespace

LocalPlayGames::LocalPlayGames(Runtime& runtime, PlayGamesCatalogue catalogue,
                               std::unique_ptr<PlayGamesRecords> records, bool askPlayer)
    : rt(runtime), entries(std::move(catalogue)),
      records(records ? std::move(records) : PlayGamesRecords::inMemory()), askPlayer(askPlayer) {
    SceneObject& clock = rt.overlayLayer().create("PlayGames");
    clock.add<PlayGamesClock>(*this, alive);
    clockObject = &clock;
}

LocalPlayGames::~LocalPlayGames() {
    // The clock script and the sign-in prompt's callback hold weak copies of this token. Resetting
    // it first makes both of them leave the service alone from here on.
    alive.reset();
    // The runtime may be gone already (it goes first at exit); only a live one is touched.
    if (SceneObject* clock = clockObject.get(); clock && !rt.closing())
        rt.destroy(*clock);
}

// Keeps the folder and replaces the extension: saves/progress.db gives
// saves/progress.playgames.db.
std::filesystem::path LocalPlayGames::fileBeside(const std::filesystem::path& progressStore) {
    std::filesystem::path name = progressStore.stem();
    name += ".playgames.db";
    return progressStore.parent_path() / name;
}

void LocalPlayGames::post(std::function<void()> action) {
    incoming.push_back(std::move(action));
}

// Two swaps make a two-stage queue: an action posted after tick 1 moves to ready in tick 2 and
// runs in tick 3. Running from the local list lets an action post others without disturbing the
// loop; those wait their turn in incoming.
void LocalPlayGames::tick() {
    std::vector<std::function<void()>> due;
    due.swap(ready);
    ready.swap(incoming);
    for (auto& action : due)
        action();
}

void LocalPlayGames::answerLater(const Answer& answer, bool success) {
    if (answer)
        post([answer, success] { answer(success); });
}

void LocalPlayGames::activate() {
    isActive = true;
}

// Each path gives one answer, at once through the queue or after the prompt closes. The checks are
// ordered: a service not activated or a sign-in under way is refused before a forced result can be
// used up.
void LocalPlayGames::authenticate(Answer answer) {
    if (!isActive) {
        Log::info("play games: sign-in asked before play games was activated");
        answerLater(answer, false);
        return;
    }
    if (signinPending) {
        Log::info("play games: a sign-in is already under way");
        answerLater(answer, false);
        return;
    }
    // A forced result serves one sign-in and is then cleared. It comes before the records check,
    // so a forced failure is reported even to a player already signed in.
    if (forcedSignin) {
        const bool success = *forcedSignin;
        forcedSignin.reset();
        finishSignin(answer, success);
        return;
    }
    if (records->signedIn() || !askPlayer) {
        finishSignin(answer, true);
        return;
    }
    if (screenOpen()) {
        answerLater(answer, false);
        return;
    }
    // Stays set until the prompt's callback runs, so a second request meanwhile is answered with
    // failure instead of opening another prompt.
    signinPending = true;
    const std::weak_ptr<bool> live = alive;
    PlayGamesScreen& prompt =
        PlayGamesScreens::signinPrompt(rt.overlayLayer(), [this, live, answer](bool confirmed) {
            if (live.expired())
                return;
            signinPending = false;
            finishSignin(answer, confirmed);
        });
    opened(prompt, Screen::SigninPrompt);
}

void LocalPlayGames::finishSignin(const Answer& answer, bool success) {
    // The game hears first, so the gravity it sets on success places the welcome pop-up.
    answerLater(answer, success);
    // Only the first success is stored and welcomed; a player already on record gets the answer
    // without a pop-up.
    if (success && !records->signedIn()) {
        records->setSignedIn(true);
        post([this] {
            PlayGamesScreens::toast(rt.overlayLayer(), "Signed in to Play Games", popups);
        });
    }
}

void LocalPlayGames::reportScore(std::int64_t score, const std::string& leaderboardId,
                                 Answer answer) {
    if (!records->signedIn()) {
        answerLater(answer, false);
        return;
    }
    if (leaderboardId != entries.leaderboard.id) {
        Log::info("play games: no leaderboard with the id the game posted to");
        answerLater(answer, false);
        return;
    }
    records->submitScore(leaderboardId, score);
    answerLater(answer, true);
}

// The answer tells whether the records accepted the report, not whether the achievement was
// unlocked by it.
void LocalPlayGames::reportProgress(const std::string& achievementId, double progress,
                                    Answer answer) {
    const PlayGamesCatalogue::Entry* entry = entries.achievement(achievementId);
    if (!records->signedIn() || !entry) {
        if (!entry)
            Log::info("play games: no achievement with the id the game reported");
        answerLater(answer, false);
        return;
    }
    // Read before reporting, so the pop-up appears only on the step from locked to unlocked.
    // Reporting full progress a second time finds it already unlocked and shows nothing.
    const bool before = records->unlocked(achievementId);
    const bool ok = records->reportProgress(achievementId, progress);
    if (ok && !before && records->unlocked(achievementId)) {
        const std::string text = "Achievement unlocked: " + entry->name;
        // Queued ahead of the answer below, so the pop-up is created first when both run in the
        // same tick.
        post([this, text] { PlayGamesScreens::toast(rt.overlayLayer(), text, popups); });
    }
    answerLater(answer, ok);
}

void LocalPlayGames::showLeaderboard(const std::string& leaderboardId) {
    if (leaderboardId != entries.leaderboard.id) {
        Log::info("play games: no leaderboard with that id to show");
        return;
    }
    if (screenOpen())
        return;
    // Being signed out does not stop the screen from opening; the state is passed on for it to
    // show.
    PlayGamesScreen& board = PlayGamesScreens::leaderboard(
        rt.overlayLayer(), entries.leaderboard.name, records->signedIn(), bestScore());
    opened(board, Screen::Leaderboard);
}

void LocalPlayGames::showAchievements() {
    if (screenOpen())
        return;
    std::vector<PlayGamesScreens::AchievementRow> rows;
    for (const PlayGamesCatalogue::Entry& entry : entries.achievements)
        rows.push_back({entry.name, records->unlocked(entry.id)});
    PlayGamesScreen& list =
        PlayGamesScreens::achievements(rt.overlayLayer(), rows, records->signedIn());
    opened(list, Screen::Achievements);
}

void LocalPlayGames::opened(PlayGamesScreen& shown, Screen kind) {
    screen = &shown;
    screenKind = kind;
}

// A screen can have ended while its object still exists, so a live handle alone does not count as
// open.
bool LocalPlayGames::screenOpen() const {
    const PlayGamesScreen* open = screen.get();
    return open && !open->ended();
}

LocalPlayGames::Screen LocalPlayGames::screenOnView() const {
    return screenOpen() ? screenKind : Screen::None;
}

// Numbers start at 1: with five achievements, 1 reads index 0 and 5 reads index 4, while 0 and 6
// return false.
bool LocalPlayGames::achievementUnlocked(int number) const {
    if (number < 1 || number > static_cast<int>(entries.achievements.size()))
        return false;
    return records->unlocked(entries.achievements[static_cast<std::size_t>(number - 1)].id);
}

std::optional<std::int64_t> LocalPlayGames::bestScore() const {
    return records->bestScore(entries.leaderboard.id);
}

} // namespace rr
