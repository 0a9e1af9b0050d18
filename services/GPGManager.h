#pragma once

#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"

#include <array>
#include <cstdint>
#include <string>

namespace rr {

class MainMenuController;
class PlayGamesPlatform;
class Runtime;

// The game's link to the play-games services: sign-in, the one leaderboard and the 23
// achievements. Created with the garage scene, it survives every scene load; the game decides
// when an achievement is earned and only asks this to report it. The platform behind it is a
// runtime service (PlayGamesPlatform); without one every call is logged and dropped.
class GPGManager : public Script {
  public:
    static constexpr int achievementCount = 23;
    static constexpr std::int32_t signinBonus = 500;

    // The singleton: the recorded instance, or else the first GPGManager among the loaded
    // scenes, which is then recorded and kept across loads. Null when there is none.
    static GPGManager* Instance(Runtime& runtime);

    // Ids from the settings ("playGames" in the config), wired by the scene.
    std::string LeaderboardID;
    std::array<std::string, achievementCount> AchievementIDs;
    // Kept for the scene data that names it.
    bool once = false;

    // Signs the player in: on success the garage's sign-in button goes, "Signin" becomes 0
    // and 500 coins are paid; a failure is one log line.
    void Signin();
    // Posts the total score to the leaderboard (64-bit); the answer only goes to the log.
    void postScore(int score);
    void ShowLeaderboard();
    void ShowAchievement();

    void UnlockAchievment01();
    void UnlockAchievment02();
    void UnlockAchievment03();
    void UnlockAchievment04();
    void UnlockAchievment05();
    void UnlockAchievment06();
    void UnlockAchievment07();
    void UnlockAchievment08();
    void UnlockAchievment09();
    void UnlockAchievment10();
    void UnlockAchievment11();
    void UnlockAchievment12();
    void UnlockAchievment13();
    void UnlockAchievment14();
    void UnlockAchievment15();
    void UnlockAchievment16();
    void UnlockAchievment17();
    void UnlockAchievment18();
    void UnlockAchievment19();
    void UnlockAchievment20();
    void UnlockAchievment21();
    void UnlockAchievment22();
    void UnlockAchievment23();
    // Unlocker by number, 1 to 23 (the one the NN of UnlockAchievmentNN names); others log.
    void unlockAchievement(int number);

    // Whether this object is the kept singleton (a later duplicate destroys itself).
    bool isInstance() const { return !duplicate; }

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

  private:
    void becomeInstance();
    // Shows or hides the current garage's sign-in button after "Signin"; once per garage.
    void syncSigninButton();
    void signinAnswered(bool success);
    void tutorialStep();
    PlayGamesPlatform* platform() const;

    bool duplicate = false;
    // The garage whose button syncSigninButton last set: a new garage gets the step again.
    Ref<MainMenuController> syncedGarage;
};

} // namespace rr
