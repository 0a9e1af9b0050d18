/*
 * Checks the table of upgrade steps, which gives each attribute, car and step a new value, bar
 * fill, price increment and range text. Some tests read rows straight from find(); those on the
 * fixture start from first-run values and buy steps through UpgradePurchase::press, to show how
 * the rows add up in the store. There the steps come in order, because the stored counter picks
 * the row. The table spans four attributes, cars 0 to 9 and steps 0 to 3, and find() returns an
 * empty result outside them.
 */
#include "upgrades/UpgradeStepTable.h"
#include "UpgradesFixture.h"
#include "upgrades/UpgradePurchase.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <string>

namespace rr {
namespace {

using A = UpgradeAttribute;

// Gives failure messages a readable name; a number outside the enumeration falls past the switch
// to "?".
const char* nameOf(A attribute) {
    switch (attribute) {
    case A::Speed:
        return "speed";
    case A::Nitro:
        return "nitro";
    case A::Acceleration:
        return "acceleration";
    case A::Steering:
        return "steering";
    }
    return "?";
}

// The next paid step bought through the garage's purchase rule, with coins to spare. Returns the
// price that the step cost.
std::int32_t buyStep(ProgressStore& store, A attribute, int car, int step) {
    // Topped up before each purchase so that a low balance cannot stop it. The step argument does
    // not choose what is bought: the stored counter does, and step is what the outcome is compared
    // with.
    store.setInt("earn", 1000000);
    const UpgradePurchase::Outcome outcome = UpgradePurchase::press(store, attribute, car);
    EXPECT_EQ(outcome.result, UpgradePurchase::Result::PaidStep);
    EXPECT_EQ(outcome.step, step);
    return outcome.paid;
}

using UpgradeStepTableStore = UpgradesFixture;

struct FullUpgrade {
    A attribute;
    int car;
    // paid[n] is the price charged for step n, while price below is what stays stored after the
    // fourth. Each price is the one before plus the increment of the step just bought: speed of
    // car 0 costs 400, then 400 + 200 = 600, then 600 + 300 = 900.
    std::array<std::int32_t, 4> paid;
    UpgradeValue value;
    std::int32_t price;
    float fill;
    const char* text;
};

// All four steps bought from the first-run values: what each step costs and what stays stored.
TEST_F(UpgradeStepTableStore, FourStepsFromFirstRunValues) {
    const FullUpgrade cases[] = {
        {A::Speed, 0, {400, 600, 900, 1300}, 140, 1800, 1.0f, "230 - 240"},
        {A::Acceleration, 0, {200, 400, 600, 800}, 21000, 1300, 1.0f, "4.5 - 5.5"},
        {A::Nitro, 8, {2200, 2600, 3000, 3800}, 220, 4800, 0.1f, "26 - 27"},
        {A::Nitro, 6, {1500, 1900, 2300, 3100}, 210, 4100, 1.0f, "24 - 25"},
        {A::Steering, 9, {1000, 1500, 2000, 2500}, 50.0f, 3200, 1.0f, "33 - 34"},
    };
    // Writes the first-run values, with the counters at 0, so step 0 is the first one bought.
    start();
    for (const FullUpgrade& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.attribute)) + " of car " + std::to_string(c.car));
        const UpgradeKeys& keys = *upgradeKeys(c.attribute);
        for (int step = 0; step < UpgradeStepTable::stepCount; ++step)
            EXPECT_EQ(buyStep(progress, c.attribute, c.car, step), c.paid[step]) << step;
        // The comparison includes the type: 50.0f has to be stored as a float and 140 as a whole
        // number.
        EXPECT_EQ(storedValue(c.attribute, c.car), c.value);
        EXPECT_EQ(progress.getInt(keys.coins(c.car)), c.price);
        EXPECT_FLOAT_EQ(progress.getFloat(keys.fill(c.car)), c.fill);
        EXPECT_EQ(progress.getText(keys.text(c.car)), c.text);
        EXPECT_EQ(progress.getInt(keys.count(c.car)), 4);
    }
}

TEST_F(UpgradeStepTableStore, FirstAccelerationStepOfTheFreeCarGivesTheHighTorque) {
    start();
    // This first step gives more than the full upgrade, which ends at 21000. The price goes from
    // 200 to 400 by an increment of 200.
    buyStep(progress, A::Acceleration, 0, 0);
    EXPECT_EQ(progress.getInt("accel0"), 30200);
    EXPECT_EQ(progress.getInt("accelCoins0"), 400);
    EXPECT_EQ(progress.getInt("accelCount00"), 1);
}

// The step's value is the attribute's new value, never an amount added to what was stored.
TEST_F(UpgradeStepTableStore, StepReplacesTheStoredValue) {
    start();
    // Both numbers are far from the tuned ones, so adding would show: 500 must become 120, and
    // 99.5 must become 40.
    progress.setInt("speed4", 500);
    progress.setFloat("steering4", 99.5f);
    buyStep(progress, A::Speed, 4, 0);
    buyStep(progress, A::Steering, 4, 0);
    EXPECT_EQ(storedValue(A::Speed, 4), UpgradeValue(120));
    EXPECT_EQ(storedValue(A::Steering, 4), UpgradeValue(40.0f));
}

TEST(UpgradeStepTable, TopSpeedOfTheFreeCarStepByStep) {
    struct Row {
        std::int32_t value;
        float fill;
        std::int32_t increment;
        const char* text;
    };
    // The increment is added to the price once the step is bought, so the 500 of the last row
    // takes 1300 to 1800, the price left after the full upgrade.
    const Row rows[] = {
        {110, 0.65f, 200, "210 - 215"},
        {120, 0.75f, 300, "215 - 220"},
        {130, 0.85f, 400, "220 - 230"},
        {140, 1.0f, 500, "230 - 240"},
    };
    for (int step = 0; step < 4; ++step) {
        const auto row = UpgradeStepTable::find(A::Speed, 0, step);
        // Stops the test on an empty result, since the lines below dereference row.
        ASSERT_TRUE(row) << step;
        EXPECT_EQ(row->value, UpgradeValue(rows[step].value)) << step;
        EXPECT_FLOAT_EQ(row->fill, rows[step].fill) << step;
        EXPECT_EQ(row->priceIncrement, rows[step].increment) << step;
        EXPECT_EQ(row->rangeText, rows[step].text) << step;
    }
}

struct NotableRow {
    A attribute;
    int car;
    int step;
    UpgradeValue value;
    std::int32_t increment;
    const char* text;
};

// Rows that break the pattern of their neighbours and are kept as tuned.
TEST(UpgradeStepTable, IrregularRowsAreKeptAsTuned) {
    // Values need not rise with the step: acceleration of car 0 falls from 30300 to 20800, and
    // steering of car 7 stays at 45.0f for two steps. Texts may repeat while the value moves, as
    // on the last two nitro rows of car 9, where 230 becomes 250 under "30 - 32". Replacing the
    // rows with a smooth formula would break these.
    const NotableRow rows[] = {
        {A::Acceleration, 0, 0, 30200, 200, "2.5 - 3.5"},
        {A::Acceleration, 0, 1, 30300, 200, "3.5 - 4.5"},
        {A::Acceleration, 0, 2, 20800, 200, "4.5 - 5.5"},
        {A::Steering, 0, 0, 32.0f, 500, "21.5 - 22.5"},
        {A::Steering, 7, 1, 45.0f, 500, "27 - 28"},
        {A::Steering, 7, 2, 45.0f, 500, "28 - 29"},
        {A::Speed, 3, 0, 120, 300, "265 - 270"},
        {A::Speed, 3, 1, 130, 200, "270 - 285"},
        {A::Speed, 3, 2, 140, 200, "285 - 290"},
        {A::Speed, 3, 3, 150, 200, "290 - 295"},
        {A::Speed, 8, 2, 140, 300, "310 - 315"},
        {A::Nitro, 9, 1, 215, 400, "29 - 30"},
        {A::Nitro, 9, 2, 230, 800, "30 - 32"},
        {A::Nitro, 9, 3, 250, 1000, "30 - 32"},
        {A::Steering, 8, 2, 45.0f, 500, "30 - 30"},
        {A::Steering, 8, 3, 46.0f, 700, "30 - 30"},
    };
    for (const NotableRow& r : rows) {
        SCOPED_TRACE(std::string(nameOf(r.attribute)) + " car " + std::to_string(r.car) + " step " +
                     std::to_string(r.step));
        const auto row = UpgradeStepTable::find(r.attribute, r.car, r.step);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->value, r.value);
        EXPECT_EQ(row->priceIncrement, r.increment);
        EXPECT_EQ(row->rangeText, r.text);
    }
}

// Over all 160 rows: the bars fill 0.65, 0.75, 0.85, 1.0 except the last nitro step of car 8,
// steering values are floats and the rest whole numbers, and every row has a text and a price.
TEST(UpgradeStepTable, EveryRowKeepsTheBarsAndTheValueTypes) {
    // Indexed by step, so it needs one entry for each of the stepCount steps.
    constexpr float fills[] = {0.65f, 0.75f, 0.85f, 1.0f};
    for (A attribute : kUpgradeAttributes)
        for (int car = 0; car < UpgradeStepTable::carCount; ++car)
            for (int step = 0; step < UpgradeStepTable::stepCount; ++step) {
                SCOPED_TRACE(std::string(nameOf(attribute)) + " car " + std::to_string(car) +
                             " step " + std::to_string(step));
                const auto row = UpgradeStepTable::find(attribute, car, step);
                ASSERT_TRUE(row);
                // This bar drops to 0.1 on the final step instead of filling, the same 0.1 that
                // the full nitro upgrade of car 8 leaves in the store.
                const bool oddBar = attribute == A::Nitro && car == 8 && step == 3;
                EXPECT_FLOAT_EQ(row->fill, oddBar ? 0.1f : fills[step]);
                // Tests both directions: steering must hold a float, and the other three
                // attributes must not.
                EXPECT_EQ(std::holds_alternative<float>(row->value), attribute == A::Steering);
                EXPECT_FALSE(row->rangeText.empty());
                EXPECT_GT(row->priceIncrement, 0);
            }
}

TEST(UpgradeStepTable, NoStepOutsideTheTable) {
    struct Bad {
        A attribute;
        int car;
        int step;
    };
    // Each row has one index out of range and the other two valid, so each bound is tested alone.
    // Cars -1 and 10 sit next to the range 0 to 9, and steps -1 and 4 next to 0 to 3. The int
    // limits are there because arithmetic on such an index before a range check could overflow.
    const Bad bad[] = {
        {A::Speed, -1, 0},
        {A::Speed, 10, 0},
        {A::Steering, INT_MIN, 0},
        {A::Nitro, INT_MAX, 3},
        {A::Speed, 0, -1},
        {A::Acceleration, 9, 4},
        {A::Steering, 9, INT_MAX},
        {A::Nitro, 0, INT_MIN},
        {static_cast<A>(4), 0, 0},
        {static_cast<A>(-1), 9, 3},
        {static_cast<A>(INT_MAX), 0, 0},
    };
    for (const Bad& b : bad)
        EXPECT_FALSE(UpgradeStepTable::find(b.attribute, b.car, b.step))
            << static_cast<int>(b.attribute) << " " << b.car << " " << b.step;
    // Code that may receive an unknown attribute has to test this pointer for null before use; the
    // tests above dereference it directly because they pass known attributes.
    EXPECT_EQ(upgradeKeys(static_cast<A>(4)), nullptr);
    EXPECT_EQ(upgradeKeys(static_cast<A>(-1)), nullptr);
}

} // namespace
} // namespace rr
