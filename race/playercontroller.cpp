#include "race/playercontroller.h"

#include "platform/app/Log.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"
#include "race/Booster.h"
#include "race/GamePlayController.h"
#include "race/StuntEnabler.h"
#include "race/freeModeController.h"
#include "shell/ProgressStore.h"
#include "shell/Tutorial.h"

#include <limits>

namespace rr {

namespace {
// What the speed zones do to the car.
constexpr float speedUpTopSpeed = 600.0f;
constexpr float speedUpTorque = 2500.0f;
constexpr float slowDownTopSpeed = 40.0f;
constexpr float slowDownTorque = 3000.0f;

int storedInt(Runtime& runtime, const FixedKey& key) {
    const KeyValueStore* kv = runtime.service<KeyValueStore>();
    return kv ? kv->getInt(key.name) : 0;
}

void show(const Ref<SceneObject>& target, bool on) {
    if (SceneObject* o = target.get())
        o->setActive(on);
}
} // namespace

playercontroller* playercontroller::instance(Runtime& runtime) {
    return runtime.instanceSlot<playercontroller>().get();
}

void playercontroller::onEnable() {
    // The car that is switched on is the one the player drives; a car switched off and on
    // again (hidden under the results) keeps its revive point and pickups.
    runtime().instanceSlot<playercontroller>() = Ref<playercontroller>(this);
    if (!setUpDone)
        setUp();
}

void playercontroller::setUp() {
    setUpDone = true;
    Runtime& rt = runtime();
    capturedScene = rt.activeSceneName();
    Boost = rt.findByName("NOS");
    if (VehicleController* drive = vehicle())
        drive->setEnabled(true);
    checkPosition = rt.findByName("SpawnPoint");
    if (!checkPosition)
        Log::warn("player car: no \"SpawnPoint\" in ", capturedScene, "; no revive point yet");
    if (storedInt(rt, keys::Sound) == 0)
        engineOff();
    // In the career races the nitro button appears with the first pickup.
    if (!freeDrive)
        show(Boost, false);
}

VehicleController* playercontroller::vehicle() const {
    return object().get<VehicleController>();
}

void playercontroller::engineOff() {
    if (VehicleController* drive = vehicle()) {
        drive->engineRunning = false;
        drive->fuelInput = 0.0f;
    }
}

void playercontroller::onTriggerEnter(SceneObject& other) {
    // Every test runs for every contact, in this order; none excludes the others.
    if (other.compareTag("NOS"))
        pickNitro(other);
    if (other.compareTag("Gift"))
        touchGift(other);
    if (other.compareTag("checkpoint"))
        passCheckpoint(other);
    if (other.compareTag("Finish"))
        crossFinish();
    if (other.name() == "TriggerEnter")
        retune(speedUpTopSpeed, speedUpTorque);
    if (other.name() == "TriggerExit") {
        retune(slowDownTopSpeed, slowDownTorque);
        other.setActive(false);
    }
    if (other.compareTag("gameover")) {
        const GamePlayController* race = GamePlayController::instance(runtime());
        if (!race || !race->isWin)
            GameoverMether();
    }
}

void playercontroller::onTriggerExit(SceneObject& other) {
    if (other.compareTag("Enabler"))
        if (StuntEnabler* stunts = StuntEnabler::instance(runtime()))
            stunts->Enabler();
}

void playercontroller::pickNitro(SceneObject& pickup) {
    if (index_ < maxPickups)
        Nos[static_cast<std::size_t>(index_++)] = &pickup;
    else
        // The list is full: the pickup still fills the tank, but NosActive will not bring it
        // back.
        Log::info("player car: nitro pickup ", pickup.name(), " beyond the ", maxPickups,
                  " a race keeps; not recorded");
    pickup.setActive(false);
    Booster* booster = Booster::instance(runtime());
    if (!Boost && booster)
        Boost = &booster->object();
    show(Boost, true);
    if (booster)
        if (Image* tank = booster->fillNos.get())
            tank->fillAmount = 1.0f;
    // At the nitro lesson the pickup shows how to use the nitro button.
    const TutorialMove move =
        Tutorial(ProgressStore::of(runtime())).advance(TutorialEvent::NitroPicked);
    if (GamePlayController* race = GamePlayController::instance(runtime()))
        race->showCoachMarks(move);
    if (const std::optional<float> scale = move.timeScale())
        runtime().clock().setTimeScale(*scale);
}

void playercontroller::touchGift(SceneObject& box) {
    freeModeController* free = freeModeController::instance(runtime());
    // Only the waiting gift's first contact pays; without a free drive controller nothing
    // would ever end the slow motion, so the contact is ignored.
    if (!free || !free->acceptGiftContact(box))
        return;
    runtime().clock().setTimeScale(slowMotion);
    invoke(giftRewardDelay, &playercontroller::FreeModeReward);
}

void playercontroller::passCheckpoint(SceneObject& checkpoint) {
    checkPosition = &checkpoint;
    checkpoint.setActive(false);
}

void playercontroller::crossFinish() {
    GamePlayController* race = GamePlayController::instance(runtime());
    engineOff();
    if (race) {
        if (SceneObject* camera = race->FinishCamera.get()) {
            if (const SceneObject* pos = runtime().findWithTag("FinishCameraPos")) {
                camera->transform().setPosition(pos->transform().position());
                camera->transform().setRotation(pos->transform().rotation());
            }
            camera->setActive(true);
        }
        race->isWin = true;
    }
    invoke(finishPanelDelay, &playercontroller::FinishpanelShow);
}

void playercontroller::retune(float topSpeed, float torque) {
    if (VehicleController* drive = vehicle()) {
        drive->topSpeed = topSpeed;
        drive->engineTorque = torque;
    }
}

void playercontroller::Revive() {
    const SceneObject* point = checkPosition.get();
    if (!point) {
        Log::warn("player car: no revive point; the car stays where it is");
        return;
    }
    RigidBody* body = object().get<RigidBody>();
    // Kinematic while it is moved, so it lands at rest where it was put.
    if (body)
        body->setKinematic(true);
    object().transform().setPosition(point->transform().position());
    object().transform().setRotation(point->transform().rotation());
    if (body)
        body->setKinematic(false);
}

void playercontroller::GameoverMether() {
    if (!isgameover)
        return;
    isgameover = false;
    Runtime& rt = runtime();
    GamePlayController* race = nullptr;
    if (SceneObject* controller = rt.findByName("GameController"))
        race = controller->get<GamePlayController>();
    if (!race)
        race = GamePlayController::instance(rt);
    if (race)
        race->Fail();
    if (count > std::numeric_limits<int>::min())
        --count;
    invoke(gameoverRearmSeconds, &playercontroller::Gameoverenabler);
}

void playercontroller::FreeModeReward() {
    if (freeModeController* free = freeModeController::instance(runtime()))
        free->GiftReward();
}

void playercontroller::Gameoverenabler() {
    isgameover = true;
}

void playercontroller::NosActive() {
    for (int i = 0; i < index_; ++i)
        show(Nos[static_cast<std::size_t>(i)], true);
}

void playercontroller::FinishpanelShow() {
    if (VehicleController* drive = vehicle())
        drive->setEnabled(false);
    if (GamePlayController* race = GamePlayController::instance(runtime()))
        race->Complete();
}

} // namespace rr
