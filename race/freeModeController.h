#pragma once

#include "platform/render/Sky.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"
#include "shell/StorePages.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class Label;
class SteeringChoice;
class Runtime;
class SceneObject;

// Runs the free drive scene (SceneId::FreeMode): sets up the selected car, counts down to the next
// gift box, announces it, pays its reward and handles the pause menu and the steering buttons.
// There is no race here: no finish, no failure, no timer race.
//
// The gift flow: countdown -> a box appears at one of the gift places (time scale 0.2, the
// announcement panel) -> girlOk (time scale 1) -> the car touches the box (the player car sets
// 0.3 and calls GiftReward 0.2 s later) -> the reward panel -> RewardOK (time scale 1, a new
// countdown).
class freeModeController : public Script {
  public:
    // The live controller of the free drive scene, or null outside it.
    static freeModeController* instance(Runtime& runtime);

    // Set up by the scene, in the order the game declares them.
    std::vector<Ref<SceneObject>> vehicals; // the ten placed cars, by vehicle index
    std::vector<Sky> skyboxes;
    Ref<SceneObject> giftBox;              // the gift box template
    std::vector<Ref<SceneObject>> giftPos; // the gift places; entries 0-2 are used
    std::vector<float> giftApearTime;      // countdown lengths in seconds; entries 0-2
    float GiftActiveTime = 0.0f;           // kept for the scene data that names it
    Ref<SceneObject> girlPanel;            // announces a new gift
    Ref<SceneObject> rewardPanel;
    Ref<Label> TimerText;   // the countdown, "m : ss"
    std::vector<int> coins; // coin reward choices, entries 0-2
    std::vector<int> stars; // star reward choices, entries 0-2
    std::vector<int> scors; // score reward choices, entries 0-2
    Ref<Label> rewardText;
    float timer = 0.0f;       // seconds left in the countdown
    bool countTimer = false;  // the countdown runs
    bool isgiftapear = false; // set before start: no first countdown
    bool isGirl = false;      // the announcement was closed; kept for its callers
    Ref<SceneObject> pausPanel;
    Ref<SceneObject> tildaybtn;
    Ref<SceneObject> steeringbtn;
    Ref<SceneObject> LRbtn;
    Ref<SceneObject> gift; // the gift box now in the scene
    int randomReward = 0;  // kind of the last reward: 0 coins, 1 stars, 2 score
    // The cross-promotion buttons' pages, a copy from the scene set-up.
    StorePages storePages;
    // Told of each new gift box once it stands at its place (the scene points the autopilot
    // at it, so a hands-off drive finds the gift).
    std::function<void(SceneObject& gift)> onGiftPlaced;

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

    // As in the race: a sky drawn from all entries but the last; the stored steering mode.
    void ChangeSkyboxes();
    void carControl();
    // The scene's buttons, each bound by the scene builder to the button it builds.
    void pausePressed();   // "Paus"
    void resumePressed();  // "Resume"
    void restartPressed(); // "Restart"
    void homePressed();    // "Home"
    void tiltChosen();     // "Tilday"
    void arrowsChosen();   // "LRbtn"
    // A cross-promotion button of the pause menu, by its object name in the settings.
    void promotionPressed(std::string_view button);
    // The announcement panel's OK.
    void girlOk();
    // Pays the waiting gift once: a random kind (coins, stars, score) and a random choice of
    // that kind, the reward panel, and the box goes. Without a waiting, unpaid gift it does
    // nothing, so a car bouncing in and out of the box never gets paid twice.
    void GiftReward();
    // The reward panel's OK: achievement 03, a new countdown.
    void RewardOK();

    // The player car asks this on each contact with a box tagged "Gift": true exactly once for
    // the gift now waiting, so it schedules one payment; false for a box already touched, a box
    // that is not the waiting gift, or when no gift waits.
    bool acceptGiftContact(const SceneObject& box);
    // A gift box is in the scene and has not been paid yet.
    bool giftWaiting() const;

    // The countdown text for a number of seconds left: "m : ss".
    static std::string countdownText(float secondsLeft);

  private:
    void startCountdown();
    void placeGift();
    void setUpSelectedCar();
    void showTimer();
    int drawIndex(std::size_t available);
    bool adsOn() const;
    void pause(bool askForAd);
    SteeringChoice steering() const;

    bool giftTouched = false; // the waiting gift has had its one accepted contact
    bool giftPaid = false;    // the waiting gift has been paid
};

} // namespace rr
