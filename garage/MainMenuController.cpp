#include "garage/MainMenuController.h"

#include "ads/AdManager.h"
#include "ads/FBManager.h"
#include "garage/CameraMove.h"
#include "garage/CarCatalogue.h"
#include "garage/QualityLevels.h"
#include "garage/Upgrader.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "services/GPGManager.h"
#include "shell/GarageMusic.h"
#include "shell/SceneId.h"
#include "upgrades/UpgradeAttribute.h"

#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
constexpr float tutStateDelay = 0.5f;
constexpr float tutStateAgainDelay = 0.05f;
constexpr float upgradeStateDelay = 1.0f;
constexpr float upgradeTutorialDelay = 0.5f;

template <class T> T* at(const std::vector<Ref<T>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

void setActive(SceneObject* object, bool on) {
    if (object)
        object->setActive(on);
}
void setActive(const Ref<SceneObject>& object, bool on) {
    setActive(object.get(), on);
}
template <class W> void setActive(const Ref<W>& widget, bool on) {
    if (W* w = widget.get())
        w->object().setActive(on);
}
template <class W> void setEntry(const std::vector<Ref<W>>& list, int index, bool on) {
    if (W* w = at(list, index))
        w->object().setActive(on);
}
void setEntry(const std::vector<Ref<SceneObject>>& list, int index, bool on) {
    setActive(at(list, index), on);
}

void setText(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.get())
        l->text = text;
}
void setText(Label* label, const std::string& text) {
    if (label)
        label->text = text;
}
void setFill(Image* image, float amount) {
    if (image)
        image->fillAmount = amount;
}

AudioSource* audioOf(const Ref<SceneObject>& object) {
    SceneObject* o = object.get();
    return o ? o->get<AudioSource>() : nullptr;
}

std::string entry(const std::vector<std::string>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return {};
    return list[static_cast<std::size_t>(index)];
}
} // namespace

MainMenuController* MainMenuController::instance(Runtime& runtime) {
    return runtime.instanceSlot<MainMenuController>().get();
}

ProgressStore& MainMenuController::progress() {
    if (!storeView) {
        KeyValueStore* kv = runtime().service<KeyValueStore>();
        if (!kv) {
            Log::warn("the garage has no progress store; nothing it shows will be kept");
            ownStore = KeyValueStore::inMemory();
            kv = ownStore.get();
        }
        storeView.emplace(*kv);
    }
    return *storeView;
}

bool MainMenuController::offered(int index) const {
    return index >= 0 && index <= CarCatalogue::lastIndex &&
           static_cast<std::size_t>(index) < vehicalList.size();
}

bool MainMenuController::owned(int index) {
    if (index == 0)
        return true;
    const std::optional<StoreKey> key = CarCatalogue::unlockKey(index);
    return key && progress().getInt(*key) == 1;
}

// The stored choice; one outside the offered cars (a damaged store) shows the free car.
int MainMenuController::selectedCar() {
    const int stored = progress().getInt(keys::vehical);
    if (offered(stored))
        return stored;
    Log::warn("the selected car ", stored, " is not offered; showing car 0");
    return 0;
}

// ---- creation -------------------------------------------------------------------------------

void MainMenuController::onCreate() {
    Runtime& rt = runtime();
    setActive(MainBg, true);
    rt.instanceSlot<MainMenuController>() = Ref<MainMenuController>(this);
    if (AudioMixer* mixer = rt.service<AudioMixer>())
        mixer->setPaused(false);
    if (FBManager* fb = FBManager::Instance(rt))
        fb->HideBanner();
    if (AdManager* ads = AdManager::Instance(rt))
        ads->ShowBanner();
    rt.clock().setTimeScale(1.0f);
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
    if (!store.hasKey(keys::Quality))
        store.setInt(keys::Quality, 1);
    invoke(upgradeStateDelay, &MainMenuController::UpgradeState);
    if (!store.hasKey(keys::ADD))
        store.setInt(keys::ADD, 1);
    QualitySetting();
    Sounds();
    if (SceneObject* player = music.get()) {
        // A garage reached without the way back (a direct load) finds the old player still
        // playing: only one loop may play.
        SceneObject* old = GarageMusic::kept(rt);
        if (old && old != player)
            rt.destroy(*old);
        GarageMusic::keep(*player);
    }
    UpgradCarPrefrenceSetting();
    if (!store.hasKey(keys::_carParentPosChanger))
        store.setFloat(keys::_carParentPosChanger, 0.0f);
    _carParentPosChanger = store.getFloat(keys::_carParentPosChanger);
}

void MainMenuController::onDestroy() {
    // The store view must not outlive a store that goes with the app.
    storeView.reset();
}

void MainMenuController::CarPreferenceSet() {
    ProgressStore& store = progress();
    for (int i = 1; i <= CarCatalogue::lastIndex; ++i) {
        const StoreKey key = keys::UnlockVehical(i);
        if (!store.hasKey(key))
            store.setInt(key, 0);
    }
}

void MainMenuController::PreferenceSetting() {
    ProgressStore& store = progress();
    if (!store.hasKey(keys::Music))
        store.setFloat(keys::Music, 0.5f);
    if (!store.hasKey(keys::Sound))
        store.setFloat(keys::Sound, 1.0f);
    if (!store.hasKey(keys::MainMenu_Vehical))
        store.setInt(keys::MainMenu_Vehical, 0);
    if (!store.hasKey(keys::Score)) {
        store.setInt(keys::Score, 0);
        store.setInt(keys::earn, 0);
        store.setInt(keys::TotalStars, 0);
    }
    if (!store.hasKey(keys::vehical))
        store.setInt(keys::vehical, 0);
}

void MainMenuController::setCounters() {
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
    fillBars(count, false);
}

// The four attribute bars of a car: the upgrade panel's (the Upgrader's) or the showroom's.
void MainMenuController::fillBars(int car, bool upgraderBars) {
    ProgressStore& store = progress();
    for (UpgradeAttribute attribute : kUpgradeAttributes) {
        const float fill = store.getFloat(upgradeKeys(attribute)->fill(car));
        if (upgraderBars) {
            if (Upgrader* upgrader = Upgrader::instance(runtime()))
                setFill(at(upgrader->fillBars(attribute), car), fill);
            continue;
        }
        switch (attribute) {
        case UpgradeAttribute::Speed:
            setFill(at(speedProperty, car), fill);
            break;
        case UpgradeAttribute::Nitro:
            setFill(at(nitroProperty, car), fill);
            break;
        case UpgradeAttribute::Acceleration:
            setFill(at(accelProperty, car), fill);
            break;
        case UpgradeAttribute::Steering:
            setFill(at(strProperty, car), fill);
            break;
        }
    }
}

// ---- the showroom car -----------------------------------------------------------------------

void MainMenuController::createShowroomCar(int index) {
    SceneObject* templateObject = at(vehicalList, index);
    SceneObject* point = CarPoint.get();
    if (!templateObject || !point)
        return;
    const glm::vec3 position = point->transform().position();
    const glm::quat rotation = point->transform().rotation();
    SceneObject* copy = Prefab::instantiate(*templateObject, position, rotation);
    if (!copy)
        return;
    copy->setActive(true);
    instantiatedCar = copy;
    carScale = copy->transform().localScale;
    if (SceneObject* parent = CarParent.get()) {
        copy->setParent(parent);
        // Parenting keeps the local placement; the car must stay where it was created and
        // slide from there.
        copy->transform().setPosition(position);
        copy->transform().setRotation(rotation);
    }
    copy->transform().localScale = carScale;
}

void MainMenuController::destroyShowroomCar() {
    if (SceneObject* car = instantiatedCar.get())
        runtime().destroy(*car);
    instantiatedCar.reset();
}

void MainMenuController::followWithCamera() {
    if (CameraMove* camera = CameraMove::instance(runtime()))
        camera->target = instantiatedCar;
}

void MainMenuController::onFrame() {
    SceneObject* car = instantiatedCar.get();
    SceneObject* parent = CarParent.get();
    if (!car || !parent)
        return;
    const glm::vec3 from = car->transform().position();
    const glm::vec3 to = parent->transform().position();
    const float step = speed * runtime().clock().deltaTime();
    const glm::vec3 gap = to - from;
    const float length = glm::length(gap);
    if (length <= step || length <= 0.0f)
        car->transform().setPosition(to);
    else
        car->transform().setPosition(from + gap * (step / length));
}

void MainMenuController::setShownEntries(int index, bool on) {
    setEntry(properties, index, on);
    setEntry(CarsNames, index, on);
    setEntry(highlighter, index, on);
}

void MainMenuController::hideAllEntries() {
    for (std::size_t i = 0; i < vehicalList.size(); ++i)
        setShownEntries(static_cast<int>(i), false);
}

// ---- buttons --------------------------------------------------------------------------------

void MainMenuController::ButtonClick(Button& bt) {
    ButtonClick(bt.object().name());
}

void MainMenuController::ButtonClick(const std::string& name) {
    if (name == "Play") {
        openShowroom();
    } else if (name == "Setting") {
        btnClickSound();
        setActive(_settingPanel, true);
    } else if (name == "SettingExit") {
        setActive(_settingPanel, false);
        btnClickSound();
    } else if (name == "Exit") {
        btnClickSound();
        setActive(_exitPanel, true);
    } else if (name == "No") {
        btnClickSound();
        setActive(_exitPanel, false);
    } else if (name == "Yes") {
        if (Application* app = runtime().service<Application>())
            app->requestQuit();
    } else if (name == "FreeCoins") {
        setActive(freeCoinsPanel, true);
    } else if (name == "Back") {
        setActive(freeCoinsPanel, false);
    } else if (name == "Upgrade") {
        openUpgradePanel();
    } else if (name == "ExitUpgradePanel") {
        closeUpgradePanel();
        setActive(upgradeHide, true);
    } else if (name == "UpgradeExit") {
        leaveUpgradePanel();
    } else if (storePages.isPromotion(name)) {
        storePages.openPromotion(runtime(), name);
    }
}

void MainMenuController::openShowroom() {
    ProgressStore& store = progress();
    if (AdManager* ads = AdManager::Instance(runtime()))
        ads->HideBanner();
    if (store.getInt(keys::ADD) == 1 && store.getInt(keys::TutStates) >= 16)
        if (FBManager* fb = FBManager::Instance(runtime()))
            fb->ShowInterstitial();
    if (store.getInt(keys::TutStates) == 2) {
        setOverlay(1, false);
        store.setInt(keys::TutStates, 3);
    }
    if (store.getInt(keys::TutStates) == 3) {
        setOverlay(3, true);
        store.setInt(keys::TutStates, 4);
    }
    setActive(property, true);
    store.setFloat(keys::_carParentPosChanger, _carParentPosChanger);
    count = selectedCar();
    setActive(disableonUpgrade, true);
    btnClickSound();
    setActive(CarBg, true);
    setActive(MainBg, false);
    setActive(_lock, false);
    setText(priceText, entry(price, count));
    setActive(priceText, false);
    setActive(priceLabel, false);
    setFace(nextSprite);
}

void MainMenuController::openUpgradePanel() {
    setActive(upgradeParent, true);
    setActive(upgradeParentPanel, true);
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
    ProgressStore& store = progress();
    if (store.getInt(keys::TutStates) == 10) {
        setOverlay(2, false);
        store.setInt(keys::TutStates, 11);
    }
    invoke(upgradeTutorialDelay, &MainMenuController::upgradeTutorial);
    iscameraMove = true;
}

void MainMenuController::closeUpgradePanel() {
    setActive(simpleExit, true);
    setActive(ExitUpgradePanel, false);
    setActive(ExitUpgradeMain, false);
    setEntry(upgradePanel, count, false);
    setActive(upgradeParentPanel, false);
    setActive(upgradeParent, false);
    setActive(disableonUpgrade, true);
    iscameraMove = false;
    setEntry(colorPickerList, count, false);
    setActive(upgradeBtn, true);
}

void MainMenuController::leaveUpgradePanel() {
    closeUpgradePanel();
    setActive(upgradeHide, true);
    setActive(property, false);
    ProgressStore& store = progress();
    if (store.getInt(keys::TutStates) == 15) {
        if (MainMenuController* live = instance(runtime()))
            live->setOverlay(8, false);
        store.setInt(keys::TutStates, 16);
    }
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
    count = selectedCar();
    setShownEntries(count, true);
    setActive(CarStar, false);
    createShowroomCar(count);
    followWithCamera();
}

void MainMenuController::btnClickSound() {
    if (AudioSource* click = audioOf(sound); click && click->clip) {
        click->mute = false;
        click->play();
    }
}

void MainMenuController::MainMenuCar_Setting() {
    ProgressStore& store = progress();
    store.setInt(keys::MainMenu_Vehical, store.getInt(keys::vehical));
}

// ---- tutorial -------------------------------------------------------------------------------

void MainMenuController::setOverlay(int index, bool on) {
    setEntry(TutStates, index, on);
}

void MainMenuController::TutState() {
    ProgressStore& store = progress();
    if (!store.hasKey(keys::TutStates)) {
        setOverlay(0, true);
        store.setInt(keys::TutStates, 0);
    } else if (store.getInt(keys::TutStates) == 1) {
        setOverlay(1, true);
        store.setInt(keys::TutStates, 2);
    }
}

void MainMenuController::StateOK() {
    runtime().clock().setTimeScale(1.0f);
    for (std::size_t i = 0; i < TutStates.size(); ++i)
        setOverlay(static_cast<int>(i), false);
    ProgressStore& store = progress();
    if (store.getInt(keys::TutStates) == 0) {
        store.setInt(keys::TutStates, 1);
        invoke(tutStateAgainDelay, &MainMenuController::TutState);
    }
    if (store.getInt(keys::TutStates) == 12)
        store.setInt(keys::TutStates, 13);
    if (store.getInt(keys::TutStates) == 13)
        if (MainMenuController* live = instance(runtime()))
            live->setOverlay(6, true);
    if (store.getInt(keys::TutStates) == 14)
        store.setInt(keys::TutStates, 15);
    if (store.getInt(keys::TutStates) == 15)
        if (MainMenuController* live = instance(runtime()))
            live->setOverlay(8, true);
}

// ---- settings -------------------------------------------------------------------------------

void MainMenuController::Sounds() {
    ProgressStore& store = progress();
    if (Slider* slider = _musicSlider.get())
        slider->setValueWithoutNotify(store.getFloat(keys::Music));
    if (Slider* slider = _SoundSlider.get())
        slider->setValueWithoutNotify(store.getFloat(keys::Sound));
    if (AudioSource* source = audioOf(music); source && _musicSlider)
        source->volume = _musicSlider->value();
    if (AudioSource* source = audioOf(sound); source && _SoundSlider)
        source->volume = _SoundSlider->value();
}

void MainMenuController::MusicSlider() {
    Slider* slider = _musicSlider.get();
    if (!slider)
        return;
    progress().setFloat(keys::Music, slider->value());
    if (AudioSource* source = audioOf(music))
        source->volume = slider->value();
}

void MainMenuController::SoundSlider() {
    Slider* slider = _SoundSlider.get();
    if (!slider)
        return;
    progress().setFloat(keys::Sound, slider->value());
    if (AudioSource* source = audioOf(sound))
        source->volume = slider->value();
}

void MainMenuController::applyQuality(int value) {
    if (GraphicsQuality* quality = runtime().service<GraphicsQuality>())
        quality->setLevel(QualityLevels::engineLevel(value));
    for (const Ref<SceneObject>& mark : lowHigh)
        setActive(mark, false);
    setEntry(lowHigh, QualityLevels::clamp(value), true);
}

void MainMenuController::QualitySetting() {
    applyQuality(progress().getInt(keys::Quality));
}

void MainMenuController::quality() {
    ProgressStore& store = progress();
    const int stored = store.getInt(keys::Quality);
    const int next = QualityLevels::raised(stored);
    if (next != QualityLevels::clamp(stored))
        applyQuality(next);
    store.setInt(keys::Quality, next);
}

void MainMenuController::quality1() {
    ProgressStore& store = progress();
    const int stored = store.getInt(keys::Quality);
    const int next = QualityLevels::lowered(stored);
    if (next != QualityLevels::clamp(stored))
        applyQuality(next);
    store.setInt(keys::Quality, next);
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
    _carParentPosChanger = mover;
    if (SceneObject* mover_ = CarParentMover.get())
        mover_->transform().localPosition = {0.0f, 0.0f, mover};
}

void MainMenuController::CointainerPos(float pos) {
    progress().setFloat(keys::carNameContainer, pos);
}

// ---- showroom and purchase ------------------------------------------------------------------

void MainMenuController::setFace(const ButtonFace& face) {
    SceneObject* button = nextbtn.get();
    if (!button)
        return;
    if (Button* b = button->get<Button>()) {
        b->picture = face.picture;
        b->caption = face.caption;
    }
}

void MainMenuController::showOwnedDisplay() {
    setActive(_lock, false);
    setActive(upgradeBtn, true);
    setText(priceText, entry(price, count));
    setActive(priceText, false);
    setActive(priceLabel, false);
    setFace(nextSprite);
}

void MainMenuController::showLockedDisplay(int index) {
    const CarCatalogue::Car car = *CarCatalogue::find(index);
    const bool starCar = car.kind == CarCatalogue::Kind::Stars;
    setActive(_lock, true);
    setActive(upgradeBtn, false);
    setText(priceText, entry(price, index));
    setActive(priceText, !starCar);
    setActive(priceLabel, !starCar);
    if (starCar) {
        setText(CarStarText, entry(CarStars, car.starTextSlot));
        setActive(CarStar, true);
    }
    setFace(buySprite);
}

void MainMenuController::right(int Counter) {
    btnClickSound();
    if (!offered(Counter)) {
        Log::warn("the showroom offers no car ", Counter);
        return;
    }
    count = Counter;
    setActive(CarStar, false);
    if (owned(count))
        showOwnedDisplay();
    else
        showLockedDisplay(count);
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
    store.setFloat(keys::_carParentPosChanger, _carParentPosChanger);
    runtime().loadScene(SceneId::ModeSelection.name);
}

void MainMenuController::showInsufficient(const char* text) {
    setActive(lockPanel, true);
    if (SceneObject* holder = runtime().findByName("Insufficient"))
        if (Label* label = holder->get<Label>())
            label->text = text;
}

void MainMenuController::BuyVehical() {
    ProgressStore& store = progress();
    if (count == 0) {
        if (store.getInt(keys::TutStates) == 4)
            setOverlay(3, false);
        chooseCar();
        return;
    }
    earn = store.getInt(keys::earn);
    const std::optional<CarCatalogue::Car> car = CarCatalogue::find(count);
    if (!car || !offered(count))
        return;
    if (owned(count)) {
        chooseCar();
        return;
    }
    const std::optional<std::int32_t> carPrice = CarCatalogue::parsePrice(entry(price, count));
    if (!carPrice) {
        Log::warn("car ", count, " has no usable price; it cannot be bought");
        return;
    }
    const int stars = store.getInt(keys::TotalStars);
    const bool starCar = car->kind == CarCatalogue::Kind::Stars;
    if (earn < *carPrice) {
        showInsufficient(starCar ? "Insufficient Coins/Stars" : "Insufficient Coins");
        return;
    }
    if (starCar && stars < car->starsNeeded) {
        showInsufficient("Insufficient Stars");
        return;
    }
    setActive(UnlockPanel, true);
    if (isbool)
        buy(count, *carPrice);
}

void MainMenuController::buy(int index, int carPrice) {
    ProgressStore& store = progress();
    const CarCatalogue::Car car = *CarCatalogue::find(index);
    if (car.achievement != 0)
        if (GPGManager* gpg = GPGManager::Instance(runtime()))
            gpg->unlockAchievement(car.achievement);
    if (const std::optional<StoreKey> key = CarCatalogue::unlockKey(index))
        store.setInt(*key, 1);
    if (index == 1)
        store.setInt(keys::CivicUnlock, 1);
    earn -= carPrice;
    store.setInt(keys::earn, earn);
    setActive(_lock, false);
    setActive(priceText, false);
    setActive(priceLabel, false);
    if (car.kind == CarCatalogue::Kind::Stars)
        setActive(CarStar, false);
    setFace(nextSprite);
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
    if (owned(count)) {
        setFace(nextSprite);
        setActive(upgradeBtn, true);
    }
}

void MainMenuController::UnlockNo() {
    btnClickSound();
    setActive(UnlockPanel, false);
}

void MainMenuController::LockOk() {
    btnClickSound();
    setActive(lockPanel, false);
}

// ---- upgrade panel --------------------------------------------------------------------------

void MainMenuController::fillUpgradeLabels(int car) {
    ProgressStore& store = progress();
    auto fill = [&](const std::vector<Ref<Label>>& range, const std::vector<Ref<Label>>& coins,
                    UpgradeAttribute attribute) {
        const UpgradeKeys& family = *upgradeKeys(attribute);
        setText(at(range, car), store.getText(family.text(car)));
        setText(at(coins, car), std::to_string(store.getInt(family.coins(car))));
    };
    fill(speedText, speedCoinsText, UpgradeAttribute::Speed);
    fill(nitroText, nitroCoinsText, UpgradeAttribute::Nitro);
    fill(accelText, accelCoinsText, UpgradeAttribute::Acceleration);
    fill(steeringText, steeringCoinsText, UpgradeAttribute::Steering);
}

void MainMenuController::UpgradCarPrefrenceSetting() {
    for (std::size_t j = 0; j < speedText.size(); ++j) {
        const int car = static_cast<int>(j);
        fillUpgradeLabels(car);
        fillBars(car, true);
        fillBars(car, false);
    }
}

void MainMenuController::UpgradePanel_Text() {
    setText(at(speedText, count), progress().getText(keys::speedText(count)));
}

void MainMenuController::UpgradeState() {
    if (progress().getInt(keys::TutStates) == 10)
        setOverlay(2, true);
}

void MainMenuController::upgradeTutorial() {
    if (progress().getInt(keys::TutStates) == 11)
        setOverlay(4, true);
}

void MainMenuController::upgradeChildeEnabler() {}

} // namespace rr
