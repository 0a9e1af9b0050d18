/*
 * Links the game to Play Games: sign-in with a one-time bonus, scores, the leaderboard and
 * achievements. One manager survives scene loads, and later ones mark themselves duplicate and go.
 * The stored Signin value drives the flow: 1 shows the garage's button and leaves the bonus open,
 * 0 hides it and means the bonus has been claimed. Each frame the manager matches the button to a
 * newly opened garage and moves the tutorial on, which can itself start a sign-in. The answer
 * arrives later in a callback that pays, updates the garage and may report the first achievement.
 */
#include "services/GPGManager.h"

#include "garage/MainMenuController.h"
#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/social/PlayGamesPlatform.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "shell/ProgressStore.h"
#include "shell/Tutorial.h"

namespace rr {

// Fills an empty slot on demand by searching for a manager, and keeps the one it finds across
// loads just as becomeInstance does. Returns null if there is none, so callers must test the
// result.
GPGManager* GPGManager::Instance(Runtime& runtime) {
    Ref<GPGManager>& slot = runtime.instanceSlot<GPGManager>();
    if (!slot) {
        if (GPGManager* found = runtime.findObjectOfType<GPGManager>()) {
            slot = found;
            runtime.keepAcrossLoads(found->object());
        }
    }
    return slot.get();
}

void GPGManager::becomeInstance() {
    runtime().instanceSlot<GPGManager>() = this;
    runtime().keepAcrossLoads(object());
}

void GPGManager::onCreate() {
    const Ref<GPGManager>& slot = runtime().instanceSlot<GPGManager>();
    // The slot may already hold this very manager, if Instance found it before onCreate ran; that
    // one must not be destroyed.
    if (slot && slot.get() != this) {
        // Every garage brings its own manager; the first one stays the only one.
        duplicate = true;
        // The flag is set before the destroy call so that onStart and onFrame do nothing if they
        // still run on this object.
        runtime().destroy(object());
        return;
    }
    becomeInstance();
}

void GPGManager::onStart() {
    if (duplicate)
        return;
    KeyValueStore* kv = runtime().service<KeyValueStore>();
    // Written only when the key is absent, so a stored 0 survives a restart and the bonus isn't
    // offered again.
    if (kv && !ProgressStore(*kv).hasKey(keys::Signin))
        ProgressStore(*kv).setInt(keys::Signin, 1);
    syncSigninButton();
}

void GPGManager::onFrame() {
    if (duplicate)
        return;
    // Checked every frame because a garage can open at any time; for a garage already handled it
    // returns early.
    syncSigninButton();
    tutorialStep();
}

void GPGManager::syncSigninButton() {
    // The manager outlives the garage, so every garage that opens gets the button step anew;
    // otherwise a later garage would show its scene's default and offer a second bonus.
    MainMenuController* garage = MainMenuController::instance(runtime());
    if (!garage || syncedGarage.get() == garage)
        return;
    KeyValueStore* kv = runtime().service<KeyValueStore>();
    Button* button = garage->signinBtn.get();
    if (!kv || !button)
        return;
    // Remembered only once both the store and the button are there, so a garage that lacks either
    // is tried again on the next frame.
    syncedGarage = garage;
    button->object().setActive(ProgressStore(*kv).getInt(keys::Signin) == 1);
}

void GPGManager::tutorialStep() {
    KeyValueStore* kv = runtime().service<KeyValueStore>();
    if (!kv)
        return;
    ProgressStore store(*kv);
    // The event is sent every frame, but a sign-in starts only when the tutorial reports that a
    // step happened.
    if (Tutorial(store).advance(TutorialEvent::PlayServicesFrame).happened())
        Signin();
}

// Looked up afresh on each call and possibly null; every caller tests it.
PlayGamesPlatform* GPGManager::platform() const {
    return runtime().service<PlayGamesPlatform>();
}

void GPGManager::Signin() {
    PlayGamesPlatform* games = platform();
    if (!games) {
        Log::warn("play games: no play-games service; sign-in dropped");
        return;
    }
    games->activate();
    // The answer may come after this manager is gone, so the callback holds a Ref and drops the
    // answer in that case.
    const Ref<GPGManager> self(this);
    games->authenticate([self](bool success) {
        if (GPGManager* manager = self.get())
            manager->signinAnswered(success);
    });
}

void GPGManager::signinAnswered(bool success) {
    // A failed attempt leaves the stored value alone, so the button and the bonus remain for
    // another try.
    if (!success) {
        Log::info("play games: sign-in failed");
        return;
    }
    if (PlayGamesPlatform* games = platform())
        games->setGravity(PopupGravity::Bottom);
    KeyValueStore* kv = runtime().service<KeyValueStore>();
    if (!kv) {
        Log::error("play games: no progress store; the sign-in bonus was not paid");
        return;
    }
    ProgressStore store(*kv);
    // The bonus is for signing in, once: a player who signed in from the button during the
    // tutorial is signed in again at its end, and is not paid twice.
    const bool first = store.getInt(keys::Signin) == 1;
    // The old value has to be read before this write. With 1 stored, first is true and the bonus
    // is paid; the next sign-in reads 0 and pays nothing.
    store.setInt(keys::Signin, 0);
    if (first) {
        store.addInt(keys::earn, signinBonus);
        // The garage's counters show the bonus at once.
        if (MainMenuController* garage = MainMenuController::instance(runtime()))
            garage->TotalCoinsTextUpdate();
    }
    syncedGarage = nullptr; // hide the button of the garage on screen now
    // Has to come after the store is set to 0, since the sync reads the value back; with
    // syncedGarage cleared it no longer returns early for the same garage.
    syncSigninButton();
    Log::info("play games: signed in", first ? "; the sign-in bonus was paid" : "");
    // Nothing else in the game reports the finished tutorial, and a report needs a signed-in
    // player: so it goes with the first sign-in at or after the tutorial's end.
    if (Tutorial(store).finished())
        UnlockAchievment01();
}

void GPGManager::postScore(int score) {
    PlayGamesPlatform* games = platform();
    if (!games) {
        Log::info("play games: no play-games service; score ", score, " not posted");
        return;
    }
    // The callback captures the score alone and not the manager, so it can log the result even if
    // the manager is gone.
    games->reportScore(static_cast<std::int64_t>(score), LeaderboardID, [score](bool success) {
        if (success)
            Log::info("play games: score ", score, " posted");
        else
            Log::info("play games: score ", score, " was not posted");
    });
}

void GPGManager::ShowLeaderboard() {
    if (PlayGamesPlatform* games = platform())
        games->showLeaderboard(LeaderboardID);
    else
        Log::info("play games: no play-games service; no leaderboard to show");
}

void GPGManager::ShowAchievement() {
    if (PlayGamesPlatform* games = platform())
        games->showAchievements();
    else
        Log::info("play games: no play-games service; no achievements to show");
}

// Numbers start at 1 and the id table at 0, so number 1 uses entry 0. The range check comes first:
// 0 or achievementCount + 1 is logged and never reaches the table.
void GPGManager::unlockAchievement(int number) {
    if (number < 1 || number > achievementCount) {
        Log::warn("play games: there is no achievement ", number);
        return;
    }
    PlayGamesPlatform* games = platform();
    if (!games) {
        Log::info("play games: no play-games service; achievement ", number, " not reported");
        return;
    }
    // Progress is a percentage, so 100.0 reports the achievement as complete in one step.
    games->reportProgress(
        AchievementIDs[static_cast<std::size_t>(number - 1)], 100.0, [number](bool success) {
            if (success)
                Log::info("play games: achievement ", number, " reported");
            else
                Log::info("play games: achievement ", number, " was not reported");
        });
}

// This and the methods below fix the number, which gives each achievement a method without
// arguments that a button can bind to.
void GPGManager::UnlockAchievment01() {
    unlockAchievement(1);
}
void GPGManager::UnlockAchievment02() {
    unlockAchievement(2);
}
void GPGManager::UnlockAchievment03() {
    unlockAchievement(3);
}
void GPGManager::UnlockAchievment04() {
    unlockAchievement(4);
}
void GPGManager::UnlockAchievment05() {
    unlockAchievement(5);
}
void GPGManager::UnlockAchievment06() {
    unlockAchievement(6);
}
void GPGManager::UnlockAchievment07() {
    unlockAchievement(7);
}
void GPGManager::UnlockAchievment08() {
    unlockAchievement(8);
}
void GPGManager::UnlockAchievment09() {
    unlockAchievement(9);
}
void GPGManager::UnlockAchievment10() {
    unlockAchievement(10);
}
void GPGManager::UnlockAchievment11() {
    unlockAchievement(11);
}
void GPGManager::UnlockAchievment12() {
    unlockAchievement(12);
}
void GPGManager::UnlockAchievment13() {
    unlockAchievement(13);
}
void GPGManager::UnlockAchievment14() {
    unlockAchievement(14);
}
void GPGManager::UnlockAchievment15() {
    unlockAchievement(15);
}
void GPGManager::UnlockAchievment16() {
    unlockAchievement(16);
}
void GPGManager::UnlockAchievment17() {
    unlockAchievement(17);
}
void GPGManager::UnlockAchievment18() {
    unlockAchievement(18);
}
void GPGManager::UnlockAchievment19() {
    unlockAchievement(19);
}
void GPGManager::UnlockAchievment20() {
    unlockAchievement(20);
}
void GPGManager::UnlockAchievment21() {
    unlockAchievement(21);
}
void GPGManager::UnlockAchievment22() {
    unlockAchievement(22);
}
// The highest number with its own method; if achievementCount were below 23, this call would only
// log a warning.
void GPGManager::UnlockAchievment23() {
    unlockAchievement(23);
}

} // namespace rr
