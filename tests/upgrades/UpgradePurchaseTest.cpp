/*
 * Checks one press of an upgrade button as UpgradePurchase::press carries it out on the store. The
 * tests cover four results: a paid step, the completion after the fourth step, a refusal for too
 * few coins, and nothing. Each test fills one attribute of a car with hold(), presses, and looks
 * at the returned outcome and mostly at the keys left behind too. Coins are compared with the
 * price before the step counter is judged, and that order decides which result a damaged counter
 * gets.
 */
#include "upgrades/UpgradePurchase.h"

#include "platform/store/KeyValueStore.h"
#include "shell/ProgressStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace rr {
namespace {

using A = UpgradeAttribute;
using R = UpgradePurchase::Result;

// One attribute's price and step counter, and the coins. Its value is held at 100.
struct Stored {
    std::int32_t price;
    std::int32_t count;
    std::int32_t earn;
};

class UpgradePurchaseRule : public ::testing::Test {
  protected:
    // The text "before" is no range text and 100 is none of the values expected after a paid step,
    // so an unwanted or absent write shows. The bar's fill is not set here; a test that needs it
    // sets it itself.
    void hold(A attribute, int car, const Stored& s) {
        const UpgradeKeys& family = *upgradeKeys(attribute);
        store.setInt(family.coins(car), s.price);
        store.setInt(family.count(car), s.count);
        store.setInt("earn", s.earn);
        storeUpgradeValue(store, family.value(car),
                          attribute == A::Steering ? UpgradeValue(100.0f) : UpgradeValue(100));
        store.setText(family.text(car), "before");
    }
    // The store as it was: nothing of the attribute changed, nor the coins.
    void expectUnchanged(A attribute, int car, const Stored& s) {
        const UpgradeKeys& family = *upgradeKeys(attribute);
        EXPECT_EQ(store.getInt(family.coins(car)), s.price);
        EXPECT_EQ(store.getInt(family.count(car)), s.count);
        EXPECT_EQ(store.getInt("earn"), s.earn);
        // Reads the value as a whole number, which suits Speed, the attribute its caller passes;
        // Steering is held as a float.
        EXPECT_EQ(store.getInt(family.value(car)), 100);
        EXPECT_EQ(store.getText(family.text(car)), "before");
    }

    std::unique_ptr<KeyValueStore> kv = KeyValueStore::inMemory();
    // Refers to *kv, so kv has to be declared, and thereby constructed, first.
    ProgressStore store{*kv};
};

TEST_F(UpgradePurchaseRule, APaidStepStoresItsRowChargesThePriceAndSaysWhatItStored) {
    struct Case {
        A attribute;
        int car;
        Stored before;
        int step;
        std::int32_t earnAfter;
        std::int32_t priceAfter;
        UpgradeValue value;
        float fill;
        const char* text;
    };
    // The coins lose the old price, and the new price is the old one plus the row's increment:
    // nitro of car 6 pays 3100 out of 5000, leaving 1900, and its next price is 3100 + 1000 =
    // 4100. The counter before the press is the step bought, so a count of 3 buys step 3 and
    // becomes 4.
    const Case cases[] = {
        // Coins exactly equal to the price are enough, and leave none.
        {A::Speed, 0, {400, 0, 400}, 0, 0, 600, 110, 0.65f, "210 - 215"},
        {A::Nitro, 6, {3100, 3, 5000}, 3, 1900, 4100, 210, 1.0f, "24 - 25"},
        {A::Steering, 0, {300, 0, 1000}, 0, 700, 800, 32.0f, 0.65f, "21.5 - 22.5"},
        {A::Acceleration, 9, {10, 1, 10}, 1, 0, -1, UpgradeValue{}, 0.75f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("attribute " + std::to_string(static_cast<int>(c.attribute)) + " car " +
                     std::to_string(c.car));
        hold(c.attribute, c.car, c.before);
        const UpgradePurchase::Outcome outcome = UpgradePurchase::press(store, c.attribute, c.car);
        const UpgradeKeys& family = *upgradeKeys(c.attribute);
        ASSERT_EQ(outcome.result, R::PaidStep);
        EXPECT_EQ(outcome.step, c.step);
        EXPECT_EQ(outcome.paid, c.before.price);
        EXPECT_EQ(outcome.count, c.step + 1);
        EXPECT_EQ(store.getInt(family.count(c.car)), c.step + 1);
        EXPECT_EQ(store.getInt("earn"), c.earnAfter);
        // The outcome's price, fill and text are checked against the store as well, so a value
        // returned but not written fails.
        EXPECT_EQ(outcome.price, store.getInt(family.coins(c.car)));
        EXPECT_FLOAT_EQ(outcome.fill, c.fill);
        EXPECT_FLOAT_EQ(store.getFloat(family.fill(c.car)), c.fill);
        EXPECT_EQ(outcome.rangeText, store.getText(family.text(c.car)));
        // A null text marks the acceleration row, whose -1 and empty value are placeholders that
        // must not be compared.
        if (!c.text)
            continue; // only the charge and the step matter for this row
        EXPECT_EQ(outcome.price, c.priceAfter);
        EXPECT_EQ(outcome.value, c.value);
        EXPECT_EQ(outcome.rangeText, c.text);
    }
}

TEST_F(UpgradePurchaseRule, TheValueIsStoredAsTheTypeItsAttributeHolds) {
    // A price of 0 with 0 coins passes the balance test, so step 0 is bought and 40.0f replaces
    // the held 100.0f.
    hold(A::Steering, 4, {0, 0, 0});
    UpgradePurchase::press(store, A::Steering, 4);
    KeyValueStore::Type type = KeyValueStore::Type::Text;
    ASSERT_TRUE(kv->typeOf("steering4", type));
    EXPECT_EQ(type, KeyValueStore::Type::Float);
    EXPECT_FLOAT_EQ(store.getFloat("steering4"), 40.0f);
}

TEST_F(UpgradePurchaseRule, RefusedPressesStoreNothing) {
    struct Case {
        const char* what;
        int car;
        Stored before;
        R result;
    };
    // With a counter of 5 the result turns on the coins: 100 against 500 is LowBalance, while 1000
    // against 500 passes the balance test, finds no step and gives Nothing. A counter of 4 is the
    // completion press, which needs 1800 coins here although a completion takes none.
    const Case cases[] = {
        {"one coin short", 0, {400, 0, 399}, R::LowBalance},
        {"the completion press needs the last price in coins", 0, {1800, 4, 1799}, R::LowBalance},
        {"a damaged counter is still tested for coins first", 0, {500, 5, 100}, R::LowBalance},
        {"a damaged counter above the steps", 0, {500, 5, 1000}, R::Nothing},
        {"a damaged counter below the steps", 0, {500, -1, 1000}, R::Nothing},
        {"a car without upgrades", 10, {0, 0, 1000}, R::Nothing},
        {"a negative car", -1, {0, 0, 1000}, R::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first five cases share car 0, so the store is filled anew before each press.
        hold(A::Speed, c.car, c.before);
        const UpgradePurchase::Outcome outcome = UpgradePurchase::press(store, A::Speed, c.car);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.paid, 0);
        expectUnchanged(A::Speed, c.car, c.before);
    }
    // 4 lies outside the four attributes; upgradeKeys() gives null for it, and the press has to
    // end as Nothing.
    EXPECT_EQ(UpgradePurchase::press(store, static_cast<A>(4), 0).result, R::Nothing);
}

TEST_F(UpgradePurchaseRule, TheCompletionPressMarksUpgradedChargesNothingAndRepeats) {
    // A counter of 4 means the four steps are bought. The 700 coins cover the price of 500 and yet
    // stay at 700, while the price drops to 0.
    hold(A::Acceleration, 2, {500, 4, 700});
    // hold() does not write the bar, so it is set here to the full value it must still have
    // afterwards.
    store.setFloat("AccelFillBar2", 1.0f);
    const UpgradePurchase::Outcome outcome = UpgradePurchase::press(store, A::Acceleration, 2);
    EXPECT_EQ(outcome.result, R::Completion);
    EXPECT_EQ(outcome.paid, 0);
    EXPECT_EQ(outcome.price, 0);
    EXPECT_EQ(outcome.count, 4);
    EXPECT_EQ(outcome.rangeText, "UPGRADED");
    EXPECT_EQ(store.getInt("earn"), 700);
    EXPECT_EQ(store.getInt("accelCoins2"), 0);
    EXPECT_EQ(store.getText("accelText2"), "UPGRADED");
    EXPECT_EQ(store.getInt("accelCount22"), 4);
    EXPECT_EQ(store.getInt("accel2"), 100);
    EXPECT_FLOAT_EQ(store.getFloat("AccelFillBar2"), 1.0f);
    // With the price at 0 a later press with no coins completes again and changes nothing.
    store.setInt("earn", 0);
    EXPECT_EQ(UpgradePurchase::press(store, A::Acceleration, 2).result, R::Completion);
    EXPECT_EQ(store.getInt("earn"), 0);
    EXPECT_EQ(store.getText("accelText2"), "UPGRADED");
}

} // namespace
} // namespace rr
