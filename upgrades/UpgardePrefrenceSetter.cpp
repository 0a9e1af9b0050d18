#include "upgrades/UpgardePrefrenceSetter.h"

#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "shell/ProgressStore.h"
#include "upgrades/UpgradeAttribute.h"
#include "upgrades/UpgradeStepTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rr {

namespace {

constexpr int kCars = 10;

struct FirstRun {
    UpgradeValue value;
    std::string_view text;
    std::int32_t coins;
    float fill;
};

using CarTable = std::array<FirstRun, kCars>;

// The values a new player starts from, one row per car as the game was tuned. The rows are not
// monotonic in the car index, and the range texts are display strings, not derived from values.

constexpr CarTable kSpeed{{
    {100, "200 - 210", 400, 0.25f},
    {100, "220 - 230", 400, 0.3f},
    {100, "240 - 250", 500, 0.37f},
    {110, "260 - 270", 600, 0.41f},
    {110, "270 - 280", 700, 0.45f},
    {110, "280 - 290", 800, 0.5f},
    {110, "290 - 300", 900, 0.55f},
    {110, "300 - 310", 1000, 0.57f},
    {115, "310 - 320", 1100, 0.6f},
    {120, "320 - 330", 1200, 0.63f},
}};

constexpr CarTable kNitro{{
    {180, "15 - 16", 600, 0.4f},
    {180, "18 - 19", 700, 0.45f},
    {180, "16 - 17", 800, 0.5f},
    {180, "19 - 20", 800, 0.5f},
    {190, "21 - 22", 900, 0.55f},
    {190, "14 - 15", 1000, 0.55f},
    {190, "21 - 22", 1500, 0.6f},
    {200, "22 - 23", 2000, 0.6f},
    {200, "23 - 24", 2200, 0.61f},
    {200, "27 - 28", 2500, 0.62f},
}};

constexpr CarTable kAccel{{
    {20000, "1.5 - 2.5", 200, 0.52f},
    {20000, "2.5 - 3.5", 200, 0.53f},
    {21000, "4.5 - 5.5", 300, 0.54f},
    {21000, "6.5 - 7.5", 300, 0.55f},
    {22000, "8.5 - 9.5", 400, 0.52f},
    {22000, "5.5 - 6.5", 400, 0.53f},
    {23000, "3.5 - 4.5", 500, 0.52f},
    {24000, "7.5 - 8.5", 500, 0.54f},
    {24000, "9.5 - 10.5", 600, 0.51f},
    {25000, "10.5 - 11.5", 600, 0.6f},
}};

constexpr CarTable kSteering{{
    {32.0f, "20 - 21.5", 500, 0.4f},
    {32.0f, "22.5 - 23", 600, 0.5f},
    {33.0f, "22 - 23.5", 700, 0.6f},
    {34.0f, "21 - 22.5", 500, 0.5f},
    {35.0f, "23 - 25.5", 400, 0.45f},
    {35.0f, "24 - 26.5", 500, 0.55f},
    {37.0f, "24.5 - 26", 600, 0.56f},
    {38.0f, "25 - 26", 700, 0.5f},
    {39.0f, "26.5 - 28", 800, 0.61f},
    {40.0f, "29 - 30", 1000, 0.63f},
}};

// Indexed by UpgradeAttribute.
constexpr std::array<const CarTable*, kUpgradeAttributes.size()> kFirstRun{&kSpeed, &kNitro,
                                                                           &kAccel, &kSteering};

const FirstRun& firstRun(std::size_t attribute, int car) {
    return (*kFirstRun[attribute])[static_cast<std::size_t>(car)];
}

// Runs write(key, car) for every car whose key of one family is missing, and returns how many
// were already there. Only missing keys are written: the "speed0" test keeps a seeded store
// untouched, and this keeps a store that lost "speed0" alone (a partial clear, a damaged file)
// from having the player's paid upgrades put back to the first-run values.
template <class KeyOf, class Write>
int seedFamily(const ProgressStore& store, KeyOf keyOf, Write write) {
    int kept = 0;
    for (int car = 0; car < kCars; ++car) {
        const StoreKey key = keyOf(car);
        if (store.hasKey(key))
            ++kept;
        else
            write(key, car);
    }
    return kept;
}

// The value that the last step counted for a car's attribute bought, when the counter says one
// was: a store that lost the value but kept its counter gets back what was paid for, and the
// attribute stays buyable from where it stood. Empty before any step, and for a counter that no
// step gives or that is not a number (a damaged store): the first-run value stands then.
std::optional<UpgradeValue> boughtValue(ProgressStore& store, UpgradeAttribute attribute, int car) {
    const StoreKey counter = upgradeKeys(attribute)->count(car);
    KeyValueStore::Type type = KeyValueStore::Type::Text;
    if (!store.store().typeOf(counter.name(), type) || type != KeyValueStore::Type::Int)
        return std::nullopt;
    const int steps = store.getInt(counter);
    if (steps < 1 || steps > UpgradeStepTable::stepCount)
        return std::nullopt;
    const std::optional<UpgradeStep> step = UpgradeStepTable::find(attribute, car, steps - 1);
    if (!step)
        return std::nullopt;
    return step->value;
}

std::string describe(const StoreKey& key, const UpgradeValue& value) {
    std::ostringstream text;
    text << '"' << key.name() << "\"=";
    std::visit([&text](auto v) { text << v; }, value);
    return text.str();
}

// Value, range text, step counter and price of one attribute, each for every car before the next.
// A value taken from its step counter is added to `restored`.
int seedAttribute(ProgressStore& store, std::size_t a, std::vector<std::string>& restored) {
    const UpgradeKeys& family = *upgradeKeys(kUpgradeAttributes[a]);
    int kept = seedFamily(store, family.value, [&](const StoreKey& key, int car) {
        const std::optional<UpgradeValue> bought = boughtValue(store, kUpgradeAttributes[a], car);
        storeUpgradeValue(store, key, bought.value_or(firstRun(a, car).value));
        if (bought)
            restored.push_back(describe(key, *bought));
    });
    kept += seedFamily(store, family.text, [&](const StoreKey& key, int car) {
        store.setText(key, firstRun(a, car).text);
    });
    kept +=
        seedFamily(store, family.count, [&](const StoreKey& key, int) { store.setInt(key, 0); });
    kept += seedFamily(store, family.coins, [&](const StoreKey& key, int car) {
        store.setInt(key, firstRun(a, car).coins);
    });
    return kept;
}

int seedFills(ProgressStore& store, std::size_t a) {
    return seedFamily(
        store, upgradeKeys(kUpgradeAttributes[a])->fill,
        [&](const StoreKey& key, int car) { store.setFloat(key, firstRun(a, car).fill); });
}

// Every attribute's families in turn, then the four bars' fills.
void seedAll(ProgressStore& store) {
    int kept = 0;
    std::vector<std::string> restored;
    for (std::size_t a = 0; a < kUpgradeAttributes.size(); ++a)
        kept += seedAttribute(store, a, restored);
    for (std::size_t a = 0; a < kUpgradeAttributes.size(); ++a)
        kept += seedFills(store, a);
    if (kept == 0)
        return;
    if (restored.empty()) {
        Log::warn("upgrades: the store had no \"speed0\" but held ", kept,
                  " other upgrade keys; kept them and wrote the missing ones");
        return;
    }
    std::string values;
    for (const std::string& value : restored)
        values += (values.empty() ? "" : ", ") + value;
    Log::warn("upgrades: the store had no \"speed0\" but held ", kept,
              " other upgrade keys; kept them, wrote the missing ones and took the lost values "
              "from their step counters: ",
              values);
}

} // namespace

void UpgardePrefrenceSetter::onCreate() {
    UpgradCarPrefrenceSetting();
}

std::optional<UpgradeValue> UpgardePrefrenceSetter::firstRunValue(UpgradeAttribute attribute,
                                                                  int car) {
    const auto a = static_cast<std::size_t>(attribute);
    if (a >= kFirstRun.size() || car < 0 || car >= kCars)
        return std::nullopt;
    return firstRun(a, car).value;
}

void UpgardePrefrenceSetter::UpgradCarPrefrenceSetting() {
    ProgressStore& store = ProgressStore::of(runtime());
    if (store.hasKey(keys::speed(0)))
        return;
    seedAll(store);
}

} // namespace rr
