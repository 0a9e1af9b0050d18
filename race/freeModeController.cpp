/*
 * Runs the free drive as a loop of countdown, gift and reward, paced by the clock's time scale.
 * onCreate sets normal time, registers the controller, prepares car, sky and steering and starts
 * the countdown; onFrame runs it down and places a gift, after which nothing counts until RewardOK
 * starts the next round. The countTimer, giftTouched and giftPaid flags carry the state between
 * those steps. The pause menu works beside this loop, changing time scale, sound and panel without
 * touching the gift's flags.
 */
#include "race/freeModeController.h"

#include "platform/app/Log.h"
#include "platform/audio/AudioMixer.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/vehicle/VehicleController.h"
#include "race/CarTuning.h"
#include "race/RaceAds.h"
#include "race/RaceStart.h"
#include "race/SteeringChoice.h"
#include "race/StepAwayPause.h"
#include "services/GPGManager.h"
#include "shell/GameSession.h"
#include "shell/GarageMusic.h"
#include "shell/ProgressStore.h"
#include "shell/SceneId.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace rr {

namespace {
// The game uses the first three entries of each choice array.
constexpr std::size_t choices = 3;

// Gifts announce themselves in slow motion; the contact slows the game until the reward is
// closed (the player car sets that one).
constexpr float announceTimeScale = 0.2f;

// The run's one ProgressStore; never null.
ProgressStore* storeOf(Runtime& runtime) {
    return &ProgressStore::of(runtime);
}

void setAudioPause(Runtime& runtime, bool on) {
    if (AudioMixer* mixer = runtime.service<AudioMixer>())
        mixer->setPaused(on);
}

void setActive(const Ref<SceneObject>& object, bool on) {
    if (SceneObject* o = object.get())
        o->setActive(on);
}
} // namespace

freeModeController* freeModeController::instance(Runtime& runtime) {
    return runtime.instanceSlot<freeModeController>().get();
}

void freeModeController::onCreate() {
    Runtime& rt = runtime();
    // restartPressed does not lift the pause menu's time scale of 0; this line makes sure the
    // scene starts at normal speed.
    rt.clock().setTimeScale(1.0f);
    RaceAds::hideAudienceBanner(rt);
    rt.instanceSlot<freeModeController>() = Ref<freeModeController>(this);
    if (adsOn())
        RaceAds::showBanner(rt);
    setUpSelectedCar();
    ChangeSkyboxes();
    if (!isgiftapear)
        startCountdown();
    // The arrows are written as the default only when nothing is stored, so an earlier choice,
    // such as the race's wheel, survives.
    if (auto store = storeOf(rt); store && !store->hasKey(keys::CarControl))
        store->setInt(keys::CarControl, 0);
    carControl();
    setAudioPause(rt, false);
    // Stepping away pauses the drive as the pause button would, but with no ad: the player did
    // not ask to stop.
    StepAwayPause::listen(*this, [self = Ref<freeModeController>(this)] {
        if (freeModeController* live = self.get())
            live->pause(false);
    });
}

void freeModeController::onDestroy() {
    Ref<freeModeController>& slot = runtime().instanceSlot<freeModeController>();
    // Another controller may have taken the slot already; clearing it then would make instance()
    // return null while that one lives.
    if (slot.get() == this)
        slot.reset();
}

void freeModeController::setUpSelectedCar() {
    auto store = storeOf(runtime());
    int v = store ? store->getInt(keys::vehical) : 0;
    // Ten cars take indices 0 to 9, so a stored 10 falls back to 0. An empty list gets here too
    // and returns below before any indexing.
    if (v < 0 || static_cast<std::size_t>(v) >= vehicals.size()) {
        // The showroom knows one car more than the city holds; drive the free car rather than
        // leave the player without one.
        Log::warn("free drive: no placed car ", v, "; driving car 0");
        v = 0;
    }
    if (vehicals.empty())
        return;
    for (std::size_t i = 0; i < vehicals.size(); ++i)
        setActive(vehicals[i], static_cast<int>(i) == v);
    SceneObject* car = vehicals[static_cast<std::size_t>(v)].get();
    VehicleController* drive = car ? car->get<VehicleController>() : nullptr;
    if (!drive || !store)
        return;
    // Tuning is read for v after the fallback, so car 0 gets its own values rather than those of
    // the missing index.
    CarTuning::read(store->store(), v, GameSession::of(runtime()).tuningWarned).applyTo(*drive);
    drive->setEnabled(true);
}

void freeModeController::ChangeSkyboxes() {
    RaceStart::drawSky(runtime(), skyboxes);
}

void freeModeController::carControl() {
    auto store = storeOf(runtime());
    const int mode = store ? store->getInt(keys::CarControl) : 0;
    if (mode != 0 && mode != 1) {
        // The race's steering wheel (or a value no screen writes) has no control here: steer
        // with the arrows, and leave the stored choice for the next race.
        Log::info("free drive: no control for steering mode ", mode, "; steering with the arrows");
    }
    // restore refuses 3 and would leave buttons and flags as they were, so every mode but 1 is
    // passed as 0.
    steering().restore(runtime(), mode == 1 ? 1 : 0);
}

SteeringChoice freeModeController::steering() const {
    // Filled by position: tilt, wheel, arrows, the order in which SteeringChoice declares them.
    return {tildaybtn, steeringbtn, LRbtn};
}

// Draws an index below the smaller of the array's size and 3: ten gift places still give 0 to 2,
// two give 0 or 1. Callers check for an empty array first, since no index would fit it.
int freeModeController::drawIndex(std::size_t available) {
    const int n = static_cast<int>(std::min(available, choices));
    return runtime().random().range(0, n);
}

void freeModeController::startCountdown() {
    if (giftApearTime.empty()) {
        Log::warn("free drive: no countdown lengths; no gifts will appear");
        return;
    }
    timer = giftApearTime[static_cast<std::size_t>(drawIndex(giftApearTime.size()))];
    countTimer = true;
}

void freeModeController::onFrame() {
    if (!countTimer)
        return;
    timer -= runtime().clock().deltaTime();
    showTimer();
    // A timer at exactly 0 waits one more frame. placeGift clears countTimer, so this fires once
    // per countdown.
    if (timer < 0.0f)
        placeGift();
}

void freeModeController::showTimer() {
    if (Label* label = TimerText.get())
        label->text = countdownText(timer);
}

// An overshot, negative time is held at 0. 65.4 rounds to 65, which is 1 minute and 5 seconds,
// padded to "1 : 05".
std::string freeModeController::countdownText(float secondsLeft) {
    // Whole seconds first, so 59.6 s reads "1 : 00" rather than "0 : 60".
    const long total = std::lround(std::max(0.0f, secondsLeft));
    const long minutes = total / 60;
    const long seconds = total % 60;
    return std::to_string(minutes) + " : " + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

void freeModeController::placeGift() {
    timer = 0.0f;
    countTimer = false;
    showTimer();
    SceneObject* box = giftBox.get();
    if (box && !giftPos.empty()) {
        // Position and rotation come from two separate draws, so a box can stand at place 0 turned
        // like place 2.
        SceneObject* place = giftPos[static_cast<std::size_t>(drawIndex(giftPos.size()))].get();
        SceneObject* turn = giftPos[static_cast<std::size_t>(drawIndex(giftPos.size()))].get();
        if (place && turn)
            gift = Ref<SceneObject>(Prefab::instantiate(*box, place->transform().position(),
                                                        turn->transform().rotation()));
    } else {
        Log::warn("free drive: no gift box or gift places");
    }
    // Both flags are cleared for the new box before onGiftPlaced runs, so its listener already
    // sees the gift as waiting.
    giftTouched = false;
    giftPaid = false;
    runtime().clock().setTimeScale(announceTimeScale);
    setActive(girlPanel, true);
    if (SceneObject* placed = gift.get(); placed && onGiftPlaced)
        onGiftPlaced(*placed);
}

void freeModeController::girlOk() {
    setActive(girlPanel, false);
    isGirl = true;
    if (adsOn())
        RaceAds::request(runtime(), AdSequenceId::Interruption);
    runtime().clock().setTimeScale(1.0f);
}

bool freeModeController::giftWaiting() const {
    return gift && !giftPaid;
}

bool freeModeController::acceptGiftContact(const SceneObject& box) {
    if (!giftWaiting() || giftTouched || gift.get() != &box)
        return false;
    // The touch is recorded at once because the payment follows after a delay; further contacts in
    // between would otherwise schedule it again.
    giftTouched = true;
    return true;
}

void freeModeController::GiftReward() {
    if (!giftWaiting()) {
        Log::debug("free drive: no waiting gift to pay");
        return;
    }
    // Marked before the payment is made, so giftWaiting is false from here on even while the box
    // still exists.
    giftPaid = true;
    randomReward = runtime().random().range(0, 3);
    static constexpr const char* kinds[] = {" Coins", " Stars", " Score"};
    static constexpr const FixedKey* counters[] = {&keys::earn, &keys::TotalStars, &keys::Score};
    // The kind picks table, word and counter alike: kind 1 with a drawn value of 20 shows "20
    // Stars" and adds 20 to TotalStars. An empty table pays 0.
    const std::vector<int>& table = randomReward == 0 ? coins : randomReward == 1 ? stars : scors;
    const int value = table.empty() ? 0 : table[static_cast<std::size_t>(drawIndex(table.size()))];
    const auto r = static_cast<std::size_t>(randomReward);
    if (Label* label = rewardText.get())
        label->text = "Congratulations!. You achieved a " + std::to_string(value) + kinds[r];
    if (auto store = storeOf(runtime()))
        store->addInt(*counters[r], value);
    setActive(rewardPanel, true);
    if (SceneObject* box = gift.get())
        runtime().destroy(*box);
}

void freeModeController::RewardOK() {
    if (GPGManager* services = GPGManager::Instance(runtime()))
        services->UnlockAchievment03();
    // GiftReward normally removed the box already; this covers one still present, so it does not
    // stand beside the next gift.
    if (SceneObject* box = gift.get())
        runtime().destroy(*box);
    setActive(rewardPanel, false);
    startCountdown();
    runtime().clock().setTimeScale(1.0f);
    if (adsOn())
        RaceAds::request(runtime(), AdSequenceId::Gift);
}

bool freeModeController::adsOn() const {
    auto store = storeOf(runtime());
    return store && store->getInt(keys::ADD) == 1;
}

void freeModeController::pausePressed() {
    pause(true);
}

void freeModeController::restartPressed() {
    runtime().loadScene(SceneId::FreeMode.name);
}

void freeModeController::promotionPressed(std::string_view button) {
    storePages.openPromotion(runtime(), button);
}

// The scale of 0 also makes StepAwayPause::pausable false, so stepping away with the pause menu
// open does not pause a second time.
void freeModeController::pause(bool askForAd) {
    runtime().clock().setTimeScale(0.0f);
    if (askForAd && adsOn())
        RaceAds::request(runtime(), AdSequenceId::Interruption);
    setAudioPause(runtime(), true);
    setActive(pausPanel, true);
}

void freeModeController::resumePressed() {
    if (adsOn())
        RaceAds::showBanner(runtime());
    runtime().clock().setTimeScale(1.0f);
    setAudioPause(runtime(), false);
    setActive(pausPanel, false);
}

void freeModeController::homePressed() {
    if (adsOn())
        RaceAds::request(runtime(), AdSequenceId::ReturnHome);
    GarageMusic::returnToGarage(runtime());
    setAudioPause(runtime(), false);
}

void freeModeController::tiltChosen() {
    auto store = storeOf(runtime());
    // The choice is stored as 1, which carControl restores at the next start of the scene.
    steering().choose(runtime(), store ? &*store : nullptr, SteeringChoice::Way::Tilt);
}

void freeModeController::arrowsChosen() {
    auto store = storeOf(runtime());
    steering().choose(runtime(), store ? &*store : nullptr, SteeringChoice::Way::Arrows);
}

} // namespace rr
