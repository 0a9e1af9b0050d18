/*
 * Turns presses of the nitro button into changes to the player's car, the flame, the tank and the
 * follow camera's distance. press() applies the boost and raises flags, and onFrame() reads those
 * flags to drain the tank and step the camera. Letting go and running dry both end in
 * switchMethodeUp(), which puts the stored tuning back and arms the next press. The car is looked
 * up again whenever its reference is empty, so the button can exist before the car does.
 */
#include "race/Booster.h"

#include "platform/app/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControls.h"
#include "race/CarTuning.h"
#include "race/GamePlayController.h"
#include "shell/GameSession.h"
#include "shell/ProgressStore.h"
#include "shell/Tutorial.h"
#include "shell/VolumeSetting.h"

namespace rr {

namespace {
// The upgrade catalogue covers these cars; another stored choice leaves the car as it is.
constexpr int carCount = 10;

void show(const Ref<SceneObject>& target, bool on) {
    if (SceneObject* o = target.get())
        o->setActive(on);
}

void show(const Ref<Image>& target, bool on) {
    if (Image* image = target.get())
        image->object().setActive(on);
}
} // namespace

Booster* Booster::instance(Runtime& runtime) {
    return runtime.instanceSlot<Booster>().get();
}

void Booster::onCreate() {
    // Claimed at creation, so a nitro pickup finds the button even before its first frame.
    runtime().instanceSlot<Booster>() = Ref<Booster>(this);
    // A career race hides the button before its first frame, so its start waits for the first
    // pickup: the flame must not burn on screen until then.
    findFlame();
    // The handlers hold a Ref instead of this and check it at each call, so a pointer event that
    // arrives after the script is gone does nothing.
    if (Button* button = object().get<Button>()) {
        const Ref<Booster> self(this);
        button->onPointerDown([self] {
            if (Booster* b = self.get())
                b->press();
        });
        button->onPointerUp([self] {
            if (Booster* b = self.get())
                b->release();
        });
    }
}

void Booster::onStart() {
    iscameraMove = false;
    findCar();
    is_Accelarator = true;
    findFlame();
}

void Booster::findFlame() {
    // Looked up again at start: in free drive the driven car's own flame is the one shown by
    // then. One hidden at creation is no longer found, and stays the flame.
    if (SceneObject* flame = runtime().findByName("NosPartical"))
        nosPartical = flame;
    show(nosPartical, false);
}

void Booster::findCar() {
    Runtime& rt = runtime();
    SceneObject* found = nullptr;
    // The tag is the fallback, and the object it finds may carry no VehicleController; car() then
    // returns null and the boost leaves the tuning alone.
    if (VehicleController* player = VehicleController::findPlayer(rt))
        found = &player->object();
    else
        found = rt.findWithTag(VehicleController::playerTag);
    playerCar = found;
    // The setup's distance holds even if the camera is already pulled back; the camera's current
    // one serves when there is no controller. A distance of 6 gives a far limit of 6 + 5 = 11.
    if (const VehicleController* drive = found ? found->get<VehicleController>() : nullptr)
        cameraPos1 = drive->setup.cameraDistance;
    else if (const FollowCamera* camera = followCamera())
        cameraPos1 = camera->distance;
    cameraPos2 = cameraPos1 + cameraPullDistance;
}

VehicleController* Booster::car() {
    if (!playerCar)
        findCar();
    SceneObject* o = playerCar.get();
    return o ? o->get<VehicleController>() : nullptr;
}

void Booster::addWhoosh(SceneObject& button, const ClipLibrary* clips) {
    // Both clips or none: without them no AudioSource is added here, and press() and release()
    // check for one. The Booster must already be on the button to receive the whoosh.
    if (!clips || !clips->has("nitro") || !clips->has("nitroBurn"))
        return;
    AudioSource& roar = button.add<AudioSource>();
    roar.clip = clips->clip("nitroBurn");
    roar.loop = true;
    button.add<VolumeSetting>(keys::Sound);
    if (Booster* booster = button.get<Booster>())
        booster->whoosh = clips->clip("nitro");
}

VehicleControls* Booster::controls() const {
    if (const SceneObject* holder = racer.get())
        if (VehicleControls* found = holder->getInChildren<VehicleControls>(true))
            return found;
    return runtime().findObjectOfType<VehicleControls>();
}

FollowCamera* Booster::followCamera() const {
    return runtime().findObjectOfType<FollowCamera>();
}

int Booster::storedVehicle() const {
    const KeyValueStore* kv = runtime().service<KeyValueStore>();
    const int v = kv ? kv->getInt(keys::vehical.name) : 0;
    // -1 tells callers to leave the car's tuning alone: 9 passes, 10 does not. A missing store
    // reads as car 0, so callers test the store as well.
    return v >= 0 && v < carCount ? v : -1;
}

void Booster::press() {
    if (VehicleControls* pad = controls())
        pad->boostDown();
    if (AudioSource* sound = object().get<AudioSource>()) {
        sound->play();
        if (whoosh)
            sound->playOneShot(whoosh);
    }
    show(nosPartical, true);
    endTutorialStep();
    KeyValueStore* kv = runtime().service<KeyValueStore>();
    VehicleController* drive = car();
    // Without a valid car number, a store and a car, the press still shows the flame and starts
    // the drain but changes no speed or torque.
    if (const int v = storedVehicle(); v >= 0 && kv && drive) {
        if (is_Accelarator) {
            drive->engineTorque = boostTorque;
            is_Accelarator = false;
            iscameraMove = true;
        }
        drive->topSpeed =
            CarTuning::read(*kv, v, GameSession::of(runtime()).tuningWarned).nitroSpeed;
    }
    if (!freeDrive)
        show(fillBg, true);
    IsFillAmount = true;
    fillZero = false;
}

void Booster::endTutorialStep() {
    const TutorialMove move =
        Tutorial(ProgressStore::of(runtime())).advance(TutorialEvent::NitroPressed);
    if (GamePlayController* race = GamePlayController::instance(runtime()))
        race->showCoachMarks(move);
    if (const std::optional<float> scale = move.timeScale())
        runtime().clock().setTimeScale(*scale);
}

void Booster::release() {
    if (AudioSource* sound = object().get<AudioSource>())
        sound->stop();
    if (VehicleControls* pad = controls()) {
        pad->boostUp();
        pad->pressing = false;
    }
    show(nosPartical, false);
    switchMethodeUp();
    IsFillAmount = false;
}

void Booster::switchMethodeUp() {
    const KeyValueStore* kv = runtime().service<KeyValueStore>();
    VehicleController* drive = car();
    if (const int v = storedVehicle(); v >= 0 && kv && drive) {
        const CarTuning tuning = CarTuning::read(*kv, v, GameSession::of(runtime()).tuningWarned);
        drive->topSpeed = tuning.topSpeed;
        drive->engineTorque = tuning.engineTorque;
    }
    // Reset even when no tuning could be restored, so the next press applies the torque again and
    // the camera heads back.
    is_Accelarator = true;
    iscameraMove = false;
}

void Booster::onFrame() {
    drain();
    // The camera's normal distance is the car's: without a car yet there is nothing to ease
    // back to.
    if (!playerCar)
        findCar();
    if (playerCar)
        moveCamera();
}

void Booster::drain() {
    if (freeDrive || !IsFillAmount)
        return;
    Image* tank = fillNos.get();
    if (!tank)
        return;
    // Scaled time, so slow motion slows the drain too: a 0.02 s frame takes 0.0034 of the tank.
    tank->fillAmount -= drainPerSecond * runtime().clock().deltaTime();
    if (tank->fillAmount <= 0.0f)
        emptyTank();
}

void Booster::emptyTank() {
    show(fillBg, false);
    object().setActive(false);
    show(nosPartical, false);
    iscameraMove = false;
    fillZero = true;
    switchMethodeUp();
    IsFillAmount = false;
    invoke(0.0f, &Booster::returnCamera);
}

void Booster::moveCamera() {
    FollowCamera* camera = followCamera();
    if (!camera)
        return;
    float& d = camera->distance;
    // The limit is tested before the step, so the camera stops up to one step past it. From 6 to a
    // limit of 11, 46 steps of 0.11 reach 11.06; 73 steps of 0.07 then bring it back to 5.95.
    if (iscameraMove) {
        if (d <= cameraPos2)
            d += cameraPullPerFrame;
    } else if (d > cameraPos1) {
        d -= cameraReturnPerFrame;
    }
}

void Booster::returnCamera() {
    // Only while the hidden button gets no frames; shown again, its own frames take over.
    if (isActiveAndEnabled() || iscameraMove)
        return;
    FollowCamera* camera = followCamera();
    if (!camera || camera->distance <= cameraPos1)
        return;
    // iscameraMove is false here, so this takes one step in; the call queues itself again until
    // the camera is back or the button is shown.
    moveCamera();
    invoke(0.0f, &Booster::returnCamera);
}

} // namespace rr
