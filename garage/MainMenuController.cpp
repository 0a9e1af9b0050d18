/*
 * Runs the garage scene: main page, showroom, purchase dialogs, upgrade panel and settings.
 * Creation writes missing store keys first, then fills the counters and makes the car. From then
 * on count is the car on show, while keys::vehical in the store is the chosen one; browsing
 * changes the first, and chooseCar copies it to the second. Button methods switch panels
 * themselves and leave the rules to helpers such as CarPurchase, ShowroomDisplay and Tutorial,
 * whose returned moves are drawn here as coach marks.
 */
#include "garage/MainMenuController.h"

#include "ads/AdManager.h"
#include "ads/FBManager.h"
#include "garage/CameraMove.h"
#include "garage/CarCatalogue.h"
#include "garage/GarageDefaults.h"
#include "garage/GarageSettingsPanel.h"
#include "garage/GarageUi.h"
#include "garage/QualityLevels.h"
#include "garage/ShowroomCar.h"
#include "garage/ShowroomDisplay.h"
#include "garage/UpgradePanel.h"
#include "garage/Upgrader.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioMixer.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "services/GPGManager.h"
#include "shell/GarageMusic.h"
#include "shell/SceneId.h"
#include "shell/Tutorial.h"
#include "upgrades/UpgradeAttribute.h"

#include <string_view>
#include <utility>

namespace rr {

using namespace garageui;

namespace {
// Delays handed to invoke. On creation the garage cue is due at 0.5 and the upgrade cue at 1.0, so
// the tutorial is advanced by the garage cue first.
constexpr float tutStateDelay = 0.5f;
constexpr float tutStateAgainDelay = 0.05f;
constexpr float upgradeStateDelay = 1.0f;
constexpr float upgradeTutorialDelay = 0.5f;

} // namespace

MainMenuController* MainMenuController::instance(Runtime& runtime) {
    // The slot is filled in onCreate and holds a Ref, so callers must be ready for null when no
    // garage is alive.
    return runtime.instanceSlot<MainMenuController>().get();
}

ProgressStore& MainMenuController::progress() {
    return ProgressStore::of(runtime());
}

bool MainMenuController::offered(int index) const {
    // The index must lie within both the catalogue and the scene's own list: with lastIndex 10 and
    // a list of 8 cars, 7 is offered and 8 is not.
    return index >= 0 && index <= CarCatalogue::lastIndex &&
           static_cast<std::size_t>(index) < vehicalList.size();
}

bool MainMenuController::owned(int index) {
    return CarPurchase::owned(progress(), index);
}

// The stored choice; one outside the offered cars (a damaged store) shows the free car.
int MainMenuController::selectedCar() {
    const int stored = progress().getInt(keys::vehical);
    if (offered(stored))
        return stored;
    // Only the returned index is replaced; the bad value stays in the store until a car is chosen.
    Log::warn("the selected car ", stored, " is not offered; showing car 0");
    return 0;
}

// ---- creation -------------------------------------------------------------------------------

void MainMenuController::onCreate() {
    Runtime& rt = runtime();
    setActive(MainBg, true);
    // Registered early, so code that finds the garage through instance, as HexColorField does,
    // reaches this one during the rest of the set-up.
    rt.instanceSlot<MainMenuController>() = Ref<MainMenuController>(this);
    // The mixer's pause and the clock's scale are both put back to normal running, whatever the
    // previous scene left behind.
    if (AudioMixer* mixer = rt.service<AudioMixer>())
        mixer->setPaused(false);
    if (FBManager* fb = FBManager::Instance(rt))
        fb->HideBanner();
    if (AdManager* ads = AdManager::Instance(rt))
        ads->ShowBanner();
    rt.clock().setTimeScale(1.0f);
    // The defaults must come before the reads below: on a first run setCounters, selectedCar and
    // Sounds depend on keys that these two calls create.
    CarPreferenceSet();
    PreferenceSetting();
    setCounters();
    // The count is set before the car is made: the car's paint binds to the shown car's picker.
    const int shown = selectedCar();
    count = shown;
    createShowroomCar(shown);
    setShownEntries(shown, true);
    invoke(tutStateDelay, &MainMenuController::TutState);
    ProgressStore& store = progress();
    // Has to precede QualitySetting, which reads this key back; a new store starts at quality 1.
    if (!store.hasKey(keys::Quality))
        store.setInt(keys::Quality, 1);
    invoke(upgradeStateDelay, &MainMenuController::UpgradeState);
    // A new store gets 1, the value openShowroom requires before it shows an interstitial.
    if (!store.hasKey(keys::ADD))
        store.setInt(keys::ADD, 1);
    QualitySetting();
    Sounds();
    if (SceneObject* player = music.get()) {
        // A garage reached without the way back (a direct load) finds the old player still
        // playing: only one loop may play.
        SceneObject* old = GarageMusic::kept(rt);
        // The comparison with player matters when the kept player is this garage's own: destroying
        // it would silence the music that is about to be kept.
        if (old && old != player)
            rt.destroy(*old);
        GarageMusic::keep(*player);
    }
    UpgradCarPrefrenceSetting();
    if (!store.hasKey(keys::_carParentPosChanger))
        store.setFloat(keys::_carParentPosChanger, 0.0f);
    // Creation only loads the offset into the field; CarContainer_Mover is what moves the object.
    _carParentPosChanger = store.getFloat(keys::_carParentPosChanger);
}

void MainMenuController::CarPreferenceSet() {
    GarageDefaults::writeCars(progress());
}

void MainMenuController::PreferenceSetting() {
    GarageDefaults::writePreferences(progress());
}

void MainMenuController::setCounters() {
    // Reads the store afresh and not the earn field, so it has to be called after a write to any
    // of the three counters for the labels to follow.
    ProgressStore& store = progress();
    const std::string coins = std::to_string(store.getInt(keys::earn));
    const std::string score = std::to_string(store.getInt(keys::Score));
    const std::string stars = std::to_string(store.getInt(keys::TotalStars));
    setText(totalCoins, coins);
    setText(coinsText, coins);
    setText(scoreText, score);
    setText(totalCarSoretext, score);
    setText(StarText, stars);
    setText(totalStarText, stars);
}

void MainMenuController::TotalCoinsTextUpdate() {
    setCounters();
    UpgradePanel::fillShowroomBars(*this, progress(), count);
}

// ---- the showroom car -----------------------------------------------------------------------

void MainMenuController::createShowroomCar(int index) {
    SceneObject* templateObject = at(vehicalList, index);
    SceneObject* point = CarPoint.get();
    // With no template for the index or no CarPoint, nothing is made and instantiatedCar keeps its
    // old value. Back and right therefore destroy the previous car before calling this.
    if (!templateObject || !point)
        return;
    if (SceneObject* copy = ShowroomCar::create(*templateObject, *point, CarParent.get(), carScale))
        instantiatedCar = copy;
}

void MainMenuController::destroyShowroomCar() {
    if (SceneObject* car = instantiatedCar.get())
        runtime().destroy(*car);
    // Cleared by hand, so that if the next car cannot be created no handle to the destroyed one is
    // left.
    instantiatedCar.reset();
}

void MainMenuController::followWithCamera() {
    // The camera's target is a handle of its own and does not follow instantiatedCar, so it has to
    // be set again after the car is replaced; Back and right do this last.
    if (CameraMove* camera = CameraMove::instance(runtime()))
        camera->target = instantiatedCar;
}

void MainMenuController::onFrame() {
    SceneObject* car = instantiatedCar.get();
    SceneObject* parent = CarParent.get();
    // The step is scaled by the frame's length: at speed 2, a frame of 0.02 gives 0.04, and the
    // pace stays the same at any frame rate.
    if (car && parent)
        ShowroomCar::slide(*car, parent->transform().position(),
                           speed * runtime().clock().deltaTime());
}

void MainMenuController::setShownEntries(int index, bool on) {
    setEntry(properties, index, on);
    setEntry(CarsNames, index, on);
    setEntry(highlighter, index, on);
}

void MainMenuController::hideAllEntries() {
    // The length of vehicalList sets the range, not that of the three arrays. An array shorter
    // than it is harmless, as setEntry ignores missing entries; entries beyond it are not touched.
    for (std::size_t i = 0; i < vehicalList.size(); ++i)
        setShownEntries(static_cast<int>(i), false);
}

// ---- buttons --------------------------------------------------------------------------------

// Kept for its callers: the scene binds each button to its own method where it builds it.
void MainMenuController::ButtonClick(Button& bt) {
    ButtonClick(bt.object().name());
}

// Kept for its callers: finds the method of the button with that object name; a name that no
// garage button has does nothing.
void MainMenuController::ButtonClick(const std::string& name) {
    using Handler = void (MainMenuController::*)();
    static constexpr std::pair<std::string_view, Handler> handlers[] = {
        {"Play", &MainMenuController::openShowroom},
        {"Setting", &MainMenuController::openSettings},
        {"SettingExit", &MainMenuController::closeSettings},
        {"Exit", &MainMenuController::askToQuit},
        {"No", &MainMenuController::stayInGame},
        {"Yes", &MainMenuController::quitGame},
        {"FreeCoins", &MainMenuController::openFreeCoins},
        {"Back", &MainMenuController::closeFreeCoins},
        {"Upgrade", &MainMenuController::openUpgradePanel},
        {"ExitUpgradePanel", &MainMenuController::exitUpgradePanel},
        {"UpgradeExit", &MainMenuController::leaveUpgradePanel},
    };
    // Names must match whole and in the same case, so "Exit" does not catch "ExitUpgradePanel".
    for (const auto& [button, handler] : handlers)
        if (button == name) {
            (this->*handler)();
            return;
        }
    // A name outside the table may still be a promotion icon; openPromotion ignores one that
    // storePages does not know.
    openPromotion(name);
}

void MainMenuController::openSettings() {
    btnClickSound();
    setActive(_settingPanel, true);
}

void MainMenuController::closeSettings() {
    setActive(_settingPanel, false);
    btnClickSound();
}

void MainMenuController::askToQuit() {
    btnClickSound();
    setActive(_exitPanel, true);
}

void MainMenuController::stayInGame() {
    btnClickSound();
    setActive(_exitPanel, false);
}

void MainMenuController::quitGame() {
    if (Application* app = runtime().service<Application>())
        app->requestQuit();
}

void MainMenuController::openFreeCoins() {
    setActive(freeCoinsPanel, true);
}

void MainMenuController::closeFreeCoins() {
    setActive(freeCoinsPanel, false);
}

void MainMenuController::openPromotion(const std::string& name) {
    if (storePages.isPromotion(name))
        storePages.openPromotion(runtime(), name);
}

void MainMenuController::openShowroom() {
    ProgressStore& store = progress();
    if (AdManager* ads = AdManager::Instance(runtime()))
        ads->HideBanner();
    Tutorial tutorial(store);
    // Asked before PlayPressed is advanced below, so the answer belongs to the tutorial step the
    // player was on at the press, not the one it leads to.
    if (store.getInt(keys::ADD) == 1 && tutorial.interstitialsAllowed())
        if (FBManager* fb = FBManager::Instance(runtime()))
            fb->ShowInterstitial();
    showCoachMarks(tutorial.advance(TutorialEvent::PlayPressed));
    setActive(property, true);
    // Back reads this value again, which drops any offset that CarContainer_Mover set while the
    // player browsed.
    store.setFloat(keys::_carParentPosChanger, _carParentPosChanger);
    // The showroom opens on the chosen car, so the lock and the price are hidden and the button
    // gets the nextSprite face, the same one UnlockYes sets for a car just bought.
    count = selectedCar();
    setActive(disableonUpgrade, true);
    btnClickSound();
    setActive(CarBg, true);
    setActive(MainBg, false);
    setActive(_lock, false);
    setText(priceText, entry(price, count));
    setActive(priceText, false);
    setActive(priceLabel, false);
    ShowroomDisplay::setFace(*this, nextSprite);
}

void MainMenuController::openUpgradePanel() {
    setActive(upgradeParent, true);
    setActive(upgradeParentPanel, true);
    // This panel and the colour picker below exist per car and are picked by count; the other
    // objects switched here are shared by all cars.
    setEntry(upgradePanel, count, true);
    setActive(disableonUpgrade, false);
    setActive(simpleExit, false);
    setActive(ExitUpgradePanel, true);
    setActive(ExitUpgradeMain, true);
    setEntry(colorPickerList, count, true);
    UpgradePanel_Text();
    setActive(upgradeBtn, false);
    setActive(upgradeHide, false);
    setActive(property, true);
    showCoachMarks(Tutorial(progress()).advance(TutorialEvent::UpgradePressed));
    // The panel's own cue follows 0.5 later, after UpgradePressed has already moved the tutorial
    // on.
    invoke(upgradeTutorialDelay, &MainMenuController::upgradeTutorial);
    iscameraMove = true;
}

void MainMenuController::closeUpgradePanel() {
    UpgradePanel::close(*this);
}

// Both exits close the panel and bring upgradeHide back; leaveUpgradePanel goes further, hiding
// property and advancing the tutorial.
void MainMenuController::exitUpgradePanel() {
    closeUpgradePanel();
    setActive(upgradeHide, true);
}

void MainMenuController::leaveUpgradePanel() {
    closeUpgradePanel();
    setActive(upgradeHide, true);
    setActive(property, false);
    const TutorialMove move = Tutorial(progress()).advance(TutorialEvent::UpgradeExitPressed);
    // The marks go to whichever garage is in the instance slot, which need not be this one, and
    // nowhere if the slot is empty.
    if (MainMenuController* live = instance(runtime()))
        live->showCoachMarks(move);
}

void MainMenuController::Back() {
    if (AdManager* ads = AdManager::Instance(runtime()))
        ads->ShowSequence(AdSequenceId::Interruption);
    ProgressStore& store = progress();
    _carParentPosChanger = store.getFloat(keys::_carParentPosChanger);
    hideAllEntries();
    destroyShowroomCar();
    setActive(upgradeBtn, true);
    setActive(property, false);
    btnClickSound();
    setActive(MainBg, true);
    setActive(CarBg, false);
    // Browsing may have left count on a car that was never chosen. If the store holds 2 and the
    // player looked at 5, the main page must show 2 again, so car and entries are rebuilt from the
    // stored choice.
    count = selectedCar();
    setShownEntries(count, true);
    setActive(CarStar, false);
    createShowroomCar(count);
    followWithCamera();
}

void MainMenuController::btnClickSound() {
    // Unmuting first lets the click sound even if the source was muted; a source without a clip
    // stays silent.
    if (AudioSource* click = audioOf(sound); click && click->clip) {
        click->mute = false;
        click->play();
    }
}

void MainMenuController::MainMenuCar_Setting() {
    ProgressStore& store = progress();
    // Reads the choice back from the store, so chooseCar has to write keys::vehical before calling
    // this.
    store.setInt(keys::MainMenu_Vehical, store.getInt(keys::vehical));
}

// ---- tutorial -------------------------------------------------------------------------------

void MainMenuController::setOverlay(int index, bool on) {
    setEntry(TutStates, index, on);
}

void MainMenuController::showCoachMarks(const TutorialMove& move) {
    // Hiding comes before showing, so a picture named in both lists ends up visible.
    for (const CoachMark& mark : move.hidden(TutorialScreen::Garage))
        setOverlay(mark.picture, false);
    for (const CoachMark& mark : move.shown(TutorialScreen::Garage))
        setOverlay(mark.picture, true);
}

void MainMenuController::TutState() {
    showCoachMarks(Tutorial(progress()).advance(TutorialEvent::GarageCue));
}

void MainMenuController::StateOK() {
    runtime().clock().setTimeScale(1.0f);
    // Clears every tutorial picture, not just those the move would hide, so the marks drawn at the
    // end start from an empty screen.
    for (std::size_t i = 0; i < TutStates.size(); ++i)
        setOverlay(static_cast<int>(i), false);
    const TutorialMove move = Tutorial(progress()).advance(TutorialEvent::GarageOk);
    // Leaving the welcome step sends the garage cue again after 0.05, so the tutorial can go on
    // without waiting for another press.
    if (move.left(TutorialStep::Welcome))
        invoke(tutStateAgainDelay, &MainMenuController::TutState);
    // The pictures that come back after the OK are the live garage's.
    if (MainMenuController* live = instance(runtime()))
        live->showCoachMarks(move);
}

// ---- settings -------------------------------------------------------------------------------

void MainMenuController::Sounds() {
    GarageSettingsPanel::showVolumes(*this, progress());
}

void MainMenuController::MusicSlider() {
    GarageSettingsPanel::storeVolume(progress(), keys::Music, _musicSlider.get(), audioOf(music));
}

void MainMenuController::SoundSlider() {
    GarageSettingsPanel::storeVolume(progress(), keys::Sound, _SoundSlider.get(), audioOf(sound));
}

void MainMenuController::QualitySetting() {
    GarageSettingsPanel::showQuality(*this, runtime(), progress().getInt(keys::Quality));
}

// The two quality arrows differ only in the step function they pass; stepQuality does the rest.
void MainMenuController::quality() {
    GarageSettingsPanel::stepQuality(*this, runtime(), progress(), &QualityLevels::raised);
}

void MainMenuController::quality1() {
    GarageSettingsPanel::stepQuality(*this, runtime(), progress(), &QualityLevels::lowered);
}

void MainMenuController::Achievement() {
    if (GPGManager* gpg = GPGManager::Instance(runtime()))
        gpg->ShowAchievement();
}

void MainMenuController::LeaderBoard() {
    if (GPGManager* gpg = GPGManager::Instance(runtime()))
        gpg->ShowLeaderboard();
}

void MainMenuController::CarContainer_Mover(float mover) {
    // Only the field changes here; the store receives the offset from openShowroom or chooseCar.
    // The object moves along its local z axis, with x and y set to 0.
    _carParentPosChanger = mover;
    if (SceneObject* mover_ = CarParentMover.get())
        mover_->transform().localPosition = {0.0f, 0.0f, mover};
}

void MainMenuController::CointainerPos(float pos) {
    progress().setFloat(keys::carNameContainer, pos);
}

// ---- showroom and purchase ------------------------------------------------------------------

void MainMenuController::right(int Counter) {
    btnClickSound();
    // Counter is the index of the car to show, not a number of steps. A refused index leaves count
    // and the car on show as they were.
    if (!offered(Counter)) {
        Log::warn("the showroom offers no car ", Counter);
        return;
    }
    count = Counter;
    setActive(CarStar, false);
    if (owned(count))
        ShowroomDisplay::owned(*this);
    else
        ShowroomDisplay::locked(*this, count);
    // Hiding the entries of all cars spares remembering the previous index, which count has
    // already lost by now.
    hideAllEntries();
    destroyShowroomCar();
    createShowroomCar(count);
    setShownEntries(count, true);
    followWithCamera();
}

void MainMenuController::chooseCar() {
    ProgressStore& store = progress();
    store.setInt(keys::vehical, count);
    MainMenuCar_Setting();
    // The choice and the offset are stored before the scene changes, because count and
    // _carParentPosChanger are fields of this garage.
    store.setFloat(keys::_carParentPosChanger, _carParentPosChanger);
    runtime().loadScene(SceneId::ModeSelection.name);
}

void MainMenuController::showInsufficient(const char* text) {
    setActive(lockPanel, true);
    // The label is found by its object's name; if it is missing, the panel still opens but with
    // its text unchanged.
    if (SceneObject* holder = runtime().findByName("Insufficient"))
        if (Label* label = holder->get<Label>())
            label->text = text;
}

void MainMenuController::BuyVehical() {
    ProgressStore& store = progress();
    // One button both chooses and buys. Car 0 skips CarPurchase and is chosen at once. For another
    // car, isbool tells CarPurchase::press whether the player has confirmed: a Confirm result
    // opens UnlockPanel, and UnlockYes then comes back here with isbool true.
    if (count == 0) {
        showCoachMarks(Tutorial(store).advance(TutorialEvent::FreeCarChosen));
        chooseCar();
        return;
    }
    if (!offered(count)) {
        earn = store.getInt(keys::earn);
        return;
    }
    // The price travels as text, and a car without an entry in the price list passes an empty one.
    const CarPurchase::Outcome outcome =
        CarPurchase::press(store, count, entry(price, count), isbool);
    // Taken over before the result is looked at, so earn follows the reported balance on a refusal
    // as well as on a purchase.
    earn = outcome.coinsLeft;
    switch (outcome.result) {
    case CarPurchase::Result::Choose:
        chooseCar();
        break;
    case CarPurchase::Result::Unpriced:
        Log::warn("car ", count, " has no usable price; it cannot be bought");
        break;
    case CarPurchase::Result::InsufficientCoins:
    case CarPurchase::Result::InsufficientCoinsOrStars:
    case CarPurchase::Result::InsufficientStars:
        showInsufficient(CarPurchase::refusalText(outcome.result));
        break;
    case CarPurchase::Result::Confirm:
        setActive(UnlockPanel, true);
        break;
    case CarPurchase::Result::Bought:
        setActive(UnlockPanel, true);
        bought(outcome);
        break;
    case CarPurchase::Result::NotForSale:
        break;
    }
}

void MainMenuController::bought(const CarPurchase::Outcome& outcome) {
    // An achievement of 0 means that this purchase unlocks none.
    if (outcome.achievement != 0)
        if (GPGManager* gpg = GPGManager::Instance(runtime()))
            gpg->unlockAchievement(outcome.achievement);
    ShowroomDisplay::bought(*this, outcome.starCar);
    isbool = false;
}

void MainMenuController::UnlockYes() {
    btnClickSound();
    isbool = true;
    BuyVehical();
    // A confirmation that did not end in a purchase (the checks failed on the way) must not
    // stay armed: the next first press of nextbtn would buy without asking.
    isbool = false;
    // Both pages show the coins: the main page's counter must not keep the old balance for
    // when the player goes back.
    setCounters();
    setActive(UnlockPanel, false);
    // BuyVehical returns nothing, so success is read from ownership in the store. After a refusal
    // the button keeps its face and upgradeBtn is left alone.
    if (owned(count)) {
        ShowroomDisplay::setFace(*this, nextSprite);
        setActive(upgradeBtn, true);
    }
}

void MainMenuController::UnlockNo() {
    btnClickSound();
    // isbool needs no reset here, as UnlockYes sets it only for the length of its own BuyVehical
    // call.
    setActive(UnlockPanel, false);
}

void MainMenuController::LockOk() {
    btnClickSound();
    setActive(lockPanel, false);
}

// ---- upgrade panel --------------------------------------------------------------------------

void MainMenuController::UpgradCarPrefrenceSetting() {
    ProgressStore& store = progress();
    Upgrader* upgrader = Upgrader::instance(runtime());
    // The number of speed labels decides how many cars are filled in. Without an Upgrader its bars
    // are skipped, while the labels and showroom bars are still filled.
    for (std::size_t j = 0; j < speedText.size(); ++j) {
        const int car = static_cast<int>(j);
        UpgradePanel::fillLabels(*this, store, car);
        if (upgrader)
            UpgradePanel::fillUpgraderBars(*upgrader, store, car);
        UpgradePanel::fillShowroomBars(*this, store, car);
    }
}

void MainMenuController::UpgradePanel_Text() {
    setText(at(speedText, count), progress().getText(keys::speedText(count)));
}

void MainMenuController::UpgradeState() {
    showCoachMarks(Tutorial(progress()).advance(TutorialEvent::UpgradeCue));
}

void MainMenuController::upgradeTutorial() {
    // Scheduled at every opening of the upgrade panel, so the tutorial can receive this cue
    // repeatedly; the move it returns decides which marks change.
    showCoachMarks(Tutorial(progress()).advance(TutorialEvent::UpgradePanelCue));
}

void MainMenuController::upgradeChildeEnabler() {}

} // namespace rr
