/*
 * Carries out one upgrade press directly on the progress store. The price check comes first; then
 * the stored step counter picks the path, 0 to 3 leading to paidStep and 4 to completion. No state
 * is kept here between presses, so the counter and price written by one press decide what the next
 * one does.
 */
#include "upgrades/UpgradePurchase.h"

#include "shell/ProgressStore.h"
#include "upgrades/UpgradeStepTable.h"

#include <optional>

namespace rr {

UpgradePurchase::Outcome UpgradePurchase::press(ProgressStore& store, UpgradeAttribute attribute,
                                                int car) {
    const UpgradeKeys* family = upgradeKeys(attribute);
    if (!family || car < 0 || car >= UpgradeStepTable::carCount)
        return {};
    Outcome refused;
    // Checked before the counter, so a short balance gives LowBalance even when the counter is out
    // of range.
    if (store.getInt(family->coins(car)) > store.getInt(keys::earn)) {
        refused.result = Result::LowBalance;
        return refused;
    }
    const std::int32_t step = store.getInt(family->count(car));
    if (step >= 0 && step < UpgradeStepTable::stepCount)
        return paidStep(store, attribute, car, step);
    if (step == UpgradeStepTable::stepCount)
        return completion(store, *family, car);
    return refused;
}

UpgradePurchase::Outcome UpgradePurchase::paidStep(ProgressStore& store, UpgradeAttribute attribute,
                                                   int car, int step) {
    const std::optional<UpgradeStep> row = UpgradeStepTable::find(attribute, car, step);
    // Leaves before the first write, so a missing row charges nothing.
    if (!row)
        return {};
    const UpgradeKeys& family = *upgradeKeys(attribute);
    const StoreKey priceKey = family.coins(car);
    Outcome outcome;
    outcome.result = Result::PaidStep;
    outcome.step = step;
    // Taken before the increment below: with a stored price of 500 and an increment of 300, paid
    // is 500 and outcome.price 800.
    outcome.paid = store.getInt(priceKey);
    storeUpgradeValue(store, family.value(car), row->value);
    // Saturating, so a damaged price can never wrap the balance around.
    store.addInt(keys::earn, -static_cast<std::int64_t>(outcome.paid));
    if (store.getInt(keys::earn) <= 0)
        store.setInt(keys::earn, 0);
    store.setFloat(family.fill(car), row->fill);
    store.addInt(priceKey, row->priceIncrement);
    store.setText(family.text(car), row->rangeText);
    // Buying step 3 leaves 4 here, which sends the next press to completion.
    store.setInt(family.count(car), step + 1);
    outcome.value = row->value;
    outcome.fill = store.getFloat(family.fill(car));
    outcome.price = store.getInt(priceKey);
    outcome.count = step + 1;
    outcome.rangeText = store.getText(family.text(car));
    return outcome;
}

UpgradePurchase::Outcome UpgradePurchase::completion(ProgressStore& store,
                                                     const UpgradeKeys& family, int car) {
    // The counter stays at 4, so a later press that passes the price check, now against 0, repeats
    // these same writes.
    store.setInt(family.coins(car), 0);
    store.setText(family.text(car), "UPGRADED");
    Outcome outcome;
    outcome.result = Result::Completion;
    outcome.count = store.getInt(family.count(car));
    outcome.rangeText = store.getText(family.text(car));
    return outcome;
}

} // namespace rr
