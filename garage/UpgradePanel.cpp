/*
 * Copies the stored upgrade progress of one car onto labels and bars, and shuts the panel again.
 * The fill methods only read the store: an attribute's key family builds the key for the car, and
 * the value goes to the entry with the same car index in the widget array. They do not follow
 * later changes in the store, so they must be called again to show them.
 */
#include "garage/UpgradePanel.h"

#include "garage/GarageUi.h"
#include "garage/MainMenuController.h"
#include "garage/Upgrader.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "shell/ProgressStore.h"
#include "upgrades/UpgradeAttribute.h"

#include <string>

namespace rr {

using namespace garageui;

void UpgradePanel::fillLabels(MainMenuController& garage, const ProgressStore& store, int car) {
    auto fill = [&](const std::vector<Ref<Label>>& range, const std::vector<Ref<Label>>& coins,
                    UpgradeAttribute attribute) {
        // Dereferenced without a test, so each attribute passed in needs a key family.
        const UpgradeKeys& family = *upgradeKeys(attribute);
        setText(at(range, car), store.getText(family.text(car)));
        setText(at(coins, car), std::to_string(store.getInt(family.coins(car))));
    };
    fill(garage.speedText, garage.speedCoinsText, UpgradeAttribute::Speed);
    fill(garage.nitroText, garage.nitroCoinsText, UpgradeAttribute::Nitro);
    fill(garage.accelText, garage.accelCoinsText, UpgradeAttribute::Acceleration);
    fill(garage.steeringText, garage.steeringCoinsText, UpgradeAttribute::Steering);
}

void UpgradePanel::fillUpgraderBars(Upgrader& upgrader, const ProgressStore& store, int car) {
    for (UpgradeAttribute attribute : kUpgradeAttributes)
        setFill(at(upgrader.fillBars(attribute), car),
                store.getFloat(upgradeKeys(attribute)->fill(car)));
}

void UpgradePanel::fillShowroomBars(MainMenuController& garage, const ProgressStore& store,
                                    int car) {
    // Reads the same fill keys as fillUpgraderBars, so both sets of bars agree once both are
    // filled.
    auto fill = [&](const std::vector<Ref<Image>>& bars, UpgradeAttribute attribute) {
        setFill(at(bars, car), store.getFloat(upgradeKeys(attribute)->fill(car)));
    };
    fill(garage.speedProperty, UpgradeAttribute::Speed);
    fill(garage.nitroProperty, UpgradeAttribute::Nitro);
    fill(garage.accelProperty, UpgradeAttribute::Acceleration);
    fill(garage.strProperty, UpgradeAttribute::Steering);
}

void UpgradePanel::close(MainMenuController& garage) {
    setActive(garage.simpleExit, true);
    setActive(garage.ExitUpgradePanel, false);
    setActive(garage.ExitUpgradeMain, false);
    // Only the entry at count is switched off, so close must run before count moves to another
    // car; otherwise the old car's entry would stay on.
    setEntry(garage.upgradePanel, garage.count, false);
    setActive(garage.upgradeParentPanel, false);
    setActive(garage.upgradeParent, false);
    setActive(garage.disableonUpgrade, true);
    garage.iscameraMove = false;
    setEntry(garage.colorPickerList, garage.count, false);
    setActive(garage.upgradeBtn, true);
}

} // namespace rr
