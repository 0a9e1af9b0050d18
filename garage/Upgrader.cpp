/*
 * Turns the press of an upgrade button into a purchase and shows the result. Both ButtonClick
 * forms end in buy, which takes the car from the garage's count, lets UpgradePurchase::press
 * settle the outcome against the store and then only displays it. A paid step goes through
 * showPaidStep, which may also advance the tutorial and schedule StateController for the follow-up
 * cue. The garage is looked up again by each method that needs it rather than kept, and a missing
 * one ends the display work quietly.
 */
#include "garage/Upgrader.h"

#include "garage/GarageUi.h"
#include "garage/MainMenuController.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "shell/ProgressStore.h"
#include "shell/Tutorial.h"
#include "upgrades/UpgradeAttribute.h"

#include <string>

namespace rr {

using namespace garageui;

namespace {
constexpr float tutorialDelay = 0.2f;

// The range label and the price label of car i for an attribute.
struct PanelLabels {
    // Either pointer may be null, so showLabels tests each one separately.
    Label* range;
    Label* price;
};

// Pairs an attribute's two label arrays at one index: Nitro with car 2 gives entry 2 of nitroText
// and entry 2 of nitroCoinsText.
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
    // The match is exact, so this spelling has to equal the button's object name; changing it here
    // alone would make a press by that name do nothing.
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
    // Speed leaves the switch to share the final return, so the function has a valid reference to
    // give on every path.
    case UpgradeAttribute::Speed:
        break;
    }
    return speedFillBar;
}

void Upgrader::onCreate() {
    // A later Upgrader overwrites the slot, so instance gives the one created last.
    runtime().instanceSlot<Upgrader>() = Ref<Upgrader>(this);
}

// Kept for its callers: the attribute buttons are bound to buy() where the scene builds them.
void Upgrader::ButtonClick(Button& btn) {
    ButtonClick(btn.object().name());
}

// Kept for its callers: a name other than the four attribute buttons' does nothing.
void Upgrader::ButtonClick(std::string_view name) {
    if (const std::optional<UpgradeAttribute> attribute = attributeOf(name))
        buy(*attribute);
}

void Upgrader::buy(UpgradeAttribute attribute) {
    MainMenuController* garage = MainMenuController::instance(runtime());
    KeyValueStore* kv = runtime().service<KeyValueStore>();
    if (!garage || !kv)
        return;
    const int car = garage->count;
    ProgressStore store(*kv);
    const UpgradePurchase::Outcome outcome = UpgradePurchase::press(store, attribute, car);
    switch (outcome.result) {
    case UpgradePurchase::Result::LowBalance:
        setActive(garage->lowBalancePanel, true);
        break;
    case UpgradePurchase::Result::PaidStep:
        showPaidStep(store, attribute, car, outcome);
        break;
    case UpgradePurchase::Result::Completion:
        // A completion changes the two labels alone; the bar, the coin total and upGradedPanel are
        // touched for paid steps only.
        showLabels(attribute, car, outcome);
        break;
    case UpgradePurchase::Result::Nothing:
        break;
    }
}

void Upgrader::showPaidStep(ProgressStore& store, UpgradeAttribute attribute, int car,
                            const UpgradePurchase::Outcome& outcome) {
    MainMenuController* garage = MainMenuController::instance(runtime());
    if (!garage)
        return;
    // The tutorial's first move is made at once, while the result is kept until the panel is up to
    // date, since the second move must come after a delay.
    const bool tutorialRow = tutorialHook(store, attribute, car, outcome.step);
    setActive(garage->upGradedPanel, true);
    if (Image* bar = at(fillBars(attribute), car))
        bar->fillAmount = outcome.fill;
    garage->TotalCoinsTextUpdate();
    showLabels(attribute, car, outcome);
    if (tutorialRow)
        invoke(tutorialDelay, &Upgrader::StateController);
}

// The first purchases of car 0's top speed and steering are steps of the first-run tutorial.
bool Upgrader::tutorialHook(ProgressStore& store, UpgradeAttribute attribute, int car, int step) {
    // Only step 0 of car 0 goes on: car 0 at step 1, or car 1 at step 0, leaves the tutorial where
    // it is.
    if (car != 0 || step != 0)
        return false;
    MainMenuController* garage = MainMenuController::instance(runtime());
    const bool speedRow = attribute == UpgradeAttribute::Speed;
    const bool steeringRow = attribute == UpgradeAttribute::Steering;
    if (!speedRow && !steeringRow)
        return false;
    const TutorialMove move = Tutorial(store).advance(speedRow ? TutorialEvent::SpeedUpgraded
                                                               : TutorialEvent::SteeringUpgraded);
    if (garage)
        garage->showCoachMarks(move);
    // True even without a garage, because the tutorial has already advanced and the caller still
    // has to schedule the cue.
    return true;
}

void Upgrader::showLabels(UpgradeAttribute attribute, int car,
                          const UpgradePurchase::Outcome& outcome) {
    MainMenuController* garage = MainMenuController::instance(runtime());
    if (!garage)
        return;
    const PanelLabels labels = labelsOf(*garage, attribute, car);
    if (labels.range)
        labels.range->text = outcome.rangeText;
    if (labels.price)
        labels.price->text = std::to_string(outcome.price);
}

void Upgrader::StateController() {
    // This runs after the delay, when the garage may be gone and the store view made in buy has
    // ended, so both are obtained afresh.
    MainMenuController* garage = MainMenuController::instance(runtime());
    KeyValueStore* kv = runtime().service<KeyValueStore>();
    if (!garage || !kv)
        return;
    ProgressStore store(*kv);
    garage->showCoachMarks(Tutorial(store).advance(TutorialEvent::UpgradeBoughtCue));
}

} // namespace rr
