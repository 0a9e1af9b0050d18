#pragma once

#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"

#include <array>
#include <string>

namespace rr {

class Runtime;
class SceneObject;
class VehicleController;

// The player car's trigger handler, on every car template. It tells the track's zones apart by
// the tag or name of the entered object: nitro pickups fill the tank and show the nitro button,
// checkpoints move the revive point, the finish line hands over to the race's results, fall
// zones start the failure flow (once per 1.5 s), speed zones retune the car and gift boxes pay
// a free drive reward.
//
// Its set-up runs the first time the car is active in the scene (the race's copy as it is
// created or switched on, the one free drive car that is switched on), so the inactive
// templates never claim the instance or hide the nitro button.
class playercontroller : public Script {
  public:
    // A race holds at most this many nitro pickups in its list (a 21st still fills the tank).
    static constexpr int maxPickups = 20;
    // How long a fall leaves the failure flow disarmed.
    static constexpr float gameoverRearmSeconds = 1.5f;
    // The delay before the results take over at the finish line.
    static constexpr float finishPanelDelay = 0.5f;
    // The delay before a touched gift box pays.
    static constexpr float giftRewardDelay = 0.2f;
    // The slow motion of a tutorial picture and of a gift contact.
    static constexpr float slowMotion = 0.3f;

    // In the game's declaration order.
    Ref<SceneObject> Boost;         // the nitro button, the object "NOS"
    Ref<SceneObject> BoosBg;        // kept for the scene data that names it
    Ref<SceneObject> checkPosition; // revive point: "SpawnPoint", then the last checkpoint
    int count = 1;                  // one less per failure; the race's failure sets it to 3
    bool isgameover = true;         // the failure flow is armed
    std::array<Ref<SceneObject>, maxPickups> Nos; // nitro pickups collected in this race
    int index_ = 0;                               // pickups in Nos
    // Set by the free drive scene's builder: the nitro button is on from the start there.
    bool freeDrive = false;

    // The live player car script, or null.
    static playercontroller* instance(Runtime& runtime);
    // The scene this car was set up in.
    const std::string& scene() const { return capturedScene; }

    // Puts the car back at the revive point, at rest.
    void Revive();
    // Starts a failure, unless one started less than 1.5 s ago.
    void GameoverMether();
    // Asks the free drive controller for the touched gift's reward.
    void FreeModeReward();
    // Arms the failure flow again.
    void Gameoverenabler();
    // Shows every collected nitro pickup again.
    void NosActive();
    // Stops the car and hands over to the race's results.
    void FinishpanelShow();

    void onEnable() override;
    void onTriggerEnter(SceneObject& other) override;
    void onTriggerExit(SceneObject& other) override;

  private:
    void setUp();
    VehicleController* vehicle() const;
    void engineOff();
    void pickNitro(SceneObject& pickup);
    void touchGift(SceneObject& box);
    void passCheckpoint(SceneObject& checkpoint);
    void crossFinish();
    void retune(float topSpeed, float torque);

    bool setUpDone = false;
    std::string capturedScene;
};

} // namespace rr
