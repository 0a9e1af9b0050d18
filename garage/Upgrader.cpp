#include "garage/Upgrader.h"

#include "garage/MainMenuController.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "shell/ProgressStore.h"
#include "upgrades/UpgradeAttribute.h"
#include "upgrades/UpgradeStepTable.h"

#include <string>

namespace rr {

namespace {
constexpr float tutorialDelay = 0.2f;

template <class T> T* at(const std::vector<Ref<T>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

void setActive(const Ref<SceneObject>& object, bool on) {
    if (SceneObject* o = object.get())
        o->setActive(on);
}

// The range label and the price label of car i for an attribute.
struct PanelLabels {
    Label* range;
    Label* price;
};

PanelLabels labelsOf(const MainMenuController& garage, UpgradeAttribute attribute, int car) {
    switch (attribute) {
    case UpgradeAttribute::Speed:
        return {at(garage.speedText, car), at(garage.speedCoinsText, car)};
    case UpgradeAttribute::Nitro:
        return {at(garage.nitroText, car), at(garage.nitroCoinsText, car)};
    case UpgradeAttribute::Acceleration:
        return {at(garage.accelText, car), at(garage.accelCoinsText, car)};
    case UpgradeAttribute::Steering:
        return {at(garage.steeringText, car), at(garage.steeringCoinsText, car)};
    }
    return {nullptr, nullptr};
}
} // namespace

Upgrader* Upgrader::instance(Runtime& runtime) {
    return runtime.instanceSlot<Upgrader>().get();
}

std::optional<UpgradeAttribute> Upgrader::attributeOf(std::string_view buttonName) {
    if (buttonName == "speed")
        return UpgradeAttribute::Speed;
    if (buttonName == "nitro")
        return UpgradeAttribute::Nitro;
    if (buttonName == "accelarator")
        return UpgradeAttribute::Acceleration;
    if (buttonName == "steering")
        return UpgradeAttribute::Steering;
    return std::nullopt;
}

std::vector<Ref<Image>>& Upgrader::fillBars(UpgradeAttribute attribute) {
    switch (attribute) {
    case UpgradeAttribute::Nitro:
        return nitroFillBar;
    case UpgradeAttribute::Acceleration:
        return accelFillBar;
    case UpgradeAttribute::Steering:
        return strFillBar;
    case UpgradeAttribute::Speed:
        break;
    }
    return speedFillBar;
}

void Upgrader::onCreate() {
    runtime().instanceSlot<Upgrader>() = Ref<Upgrader>(this);
}

void Upgrader::ButtonClick(Button& btn) {
    ButtonClick(btn.object().name());
}

void Upgrader::ButtonClick(std::string_view name) {
    const std::optional<UpgradeAttribute> attribute = attributeOf(name);
    MainMenuController* garage = MainMenuController::instance(runtime());
    if (!attribute || !garage)
        return;
    const int car = garage->count;
    if (car < 0 || car >= UpgradeStepTable::carCount)
        return;
    ProgressStore& store = ProgressStore::of(runtime());
    const UpgradeKeys& family = *upgradeKeys(*attribute);
    const std::int32_t price = store.getInt(family.coins(car));
    if (price > store.getInt(keys::earn)) {
        setActive(garage->lowBalancePanel, true);
        return;
    }
    const std::int32_t step = store.getInt(family.count(car));
    if (step >= 0 && step < UpgradeStepTable::stepCount)
        paidStep(store, *attribute, car, step);
    else if (step == UpgradeStepTable::stepCount)
        completionPress(store, *attribute, car);
}

void Upgrader::paidStep(ProgressStore& store, UpgradeAttribute attribute, int car, int step) {
    const std::optional<UpgradeStep> row = UpgradeStepTable::find(attribute, car, step);
    MainMenuController* garage = MainMenuController::instance(runtime());
    if (!row || !garage)
        return;
    const UpgradeKeys& family = *upgradeKeys(attribute);
    const StoreKey priceKey = family.coins(car);
    const bool tutorialRow = tutorialHook(store, attribute, car, step);
    storeUpgradeValue(store, family.value(car), row->value);
    // Saturating, so a damaged price can never wrap the balance around.
    store.addInt(keys::earn, -static_cast<std::int64_t>(store.getInt(priceKey)));
    setActive(garage->upGradedPanel, true);
    if (store.getInt(keys::earn) <= 0)
        store.setInt(keys::earn, 0);
    const StoreKey fillKey = family.fill(car);
    store.setFloat(fillKey, row->fill);
    if (Image* bar = at(fillBars(attribute), car))
        bar->fillAmount = store.getFloat(fillKey);
    garage->TotalCoinsTextUpdate();
    store.addInt(priceKey, row->priceIncrement);
    store.setText(family.text(car), row->rangeText);
    showLabels(store, attribute, car);
    if (tutorialRow)
        invoke(tutorialDelay, &Upgrader::StateController);
    store.setInt(family.count(car), step + 1);
}

void Upgrader::completionPress(ProgressStore& store, UpgradeAttribute attribute, int car) {
    const UpgradeKeys& family = *upgradeKeys(attribute);
    store.setInt(family.coins(car), 0);
    store.setText(family.text(car), "UPGRADED");
    showLabels(store, attribute, car);
}

// The first purchases of car 0's top speed and steering are steps of the first-run tutorial.
bool Upgrader::tutorialHook(ProgressStore& store, UpgradeAttribute attribute, int car, int step) {
    if (car != 0 || step != 0)
        return false;
    MainMenuController* garage = MainMenuController::instance(runtime());
    const bool speedRow = attribute == UpgradeAttribute::Speed;
    const bool steeringRow = attribute == UpgradeAttribute::Steering;
    if (!speedRow && !steeringRow)
        return false;
    const int before = speedRow ? 11 : 13;
    const int overlay = speedRow ? 4 : 6;
    if (store.getInt(keys::TutStates) == before) {
        if (Image* image = garage ? at(garage->TutStates, overlay) : nullptr)
            image->object().setActive(false);
        store.setInt(keys::TutStates, before + 1);
    }
    return true;
}

void Upgrader::showLabels(ProgressStore& store, UpgradeAttribute attribute, int car) {
    MainMenuController* garage = MainMenuController::instance(runtime());
    if (!garage)
        return;
    const UpgradeKeys& family = *upgradeKeys(attribute);
    const PanelLabels labels = labelsOf(*garage, attribute, car);
    if (labels.range)
        labels.range->text = store.getText(family.text(car));
    if (labels.price)
        labels.price->text = std::to_string(store.getInt(family.coins(car)));
}

void Upgrader::StateController() {
    MainMenuController* garage = MainMenuController::instance(runtime());
    if (!garage)
        return;
    ProgressStore& store = ProgressStore::of(runtime());
    if (store.getInt(keys::TutStates) == 12)
        if (Image* image = at(garage->TutStates, 5))
            image->object().setActive(true);
    if (store.getInt(keys::TutStates) == 14)
        if (Image* image = at(garage->TutStates, 7))
            image->object().setActive(true);
}

} // namespace rr
