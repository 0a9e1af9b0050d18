/*
 * Brings a car's stored values into the range its upgrades can give before the race uses them.
 * read fetches each value under the car's own key and passes it through held, which builds the
 * range from the upgrade tables, corrects what falls outside and logs it. applyTo then copies
 * three of the four to the controller; nitroSpeed stays here for the caller to use.
 */
#include "race/CarTuning.h"

#include "platform/app/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/vehicle/VehicleController.h"
#include "shell/StoreKey.h"
#include "upgrades/UpgardePrefrenceSetter.h"
#include "upgrades/UpgradeStepTable.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

namespace rr {

namespace {

float asFloat(const UpgradeValue& value) {
    return std::visit([](auto v) { return static_cast<float>(v); }, value);
}

// The range of one car that the tables hold; the caller checks the car is in them.
CarTuning::Range tableRange(UpgradeAttribute attribute, int car) {
    const float first = asFloat(UpgardePrefrenceSetter::firstRunValue(attribute, car).value());
    // Both ends start at the first-run value and each step can only widen them, so low never
    // exceeds high, whichever way the steps run. A first value of 10 with steps 12 and 9 gives 9
    // to 12.
    CarTuning::Range r{first, first};
    for (int step = 0; step < UpgradeStepTable::stepCount; ++step) {
        const float v = asFloat(UpgradeStepTable::find(attribute, car, step)->value);
        r.low = std::min(r.low, v);
        r.high = std::max(r.high, v);
    }
    return r;
}

bool inTables(int car) {
    return car >= 0 && car < UpgradeStepTable::carCount;
}

// Said once per key, so a booster reading the values at every press does not fill the log.
void logOnce(std::string_view key, float stored, float used, const CarTuning::Range& r,
             CarTuning::Warned& logged) {
    if (!logged.insert(std::string(key)).second)
        return;
    Log::warn("race: stored \"", key, "\" ", stored, " is outside what the upgrades give (", r.low,
              " to ", r.high, "); using ", used);
}

} // namespace

CarTuning::Range CarTuning::range(UpgradeAttribute attribute, int car) {
    if (inTables(car))
        return tableRange(attribute, car);
    // An unknown car has no row to look up, so its range is the union over the known ones, grown
    // from car 0.
    Range all = tableRange(attribute, 0);
    for (int other = 1; other < UpgradeStepTable::carCount; ++other) {
        const Range r = tableRange(attribute, other);
        all.low = std::min(all.low, r.low);
        all.high = std::max(all.high, r.high);
    }
    return all;
}

float CarTuning::held(std::string_view key, float stored, UpgradeAttribute attribute, int car,
                      Warned& warned) {
    const Range r = range(attribute, car);
    if (stored >= r.low && stored <= r.high)
        return stored;
    float used = std::clamp(stored, r.low, r.high);
    // A NaN fails both comparisons above and passes through clamp unchanged, so it has to be
    // replaced here. Without a first-run value for the car, the low end stands in. Infinities need
    // no such care: clamp brings them to the nearer end.
    if (std::isnan(stored)) {
        const auto first = UpgardePrefrenceSetter::firstRunValue(attribute, car);
        used = first ? asFloat(*first) : r.low;
    }
    logOnce(key, stored, used, r, warned);
    return used;
}

void CarTuning::applyTo(VehicleController& drive) const {
    drive.topSpeed = topSpeed;
    drive.maxSteerAngle = maxSteerAngle;
    drive.engineTorque = engineTorque;
}

CarTuning CarTuning::read(const KeyValueStore& store, int car, Warned& warned) {
    // These three are stored as integers and become floats for the check; steering is stored as a
    // float and so is read separately below.
    const auto whole = [&](const CarKey& family, UpgradeAttribute attribute) {
        const StoreKey key = family(car);
        return held(key.name(), static_cast<float>(store.getInt(key.name())), attribute, car,
                    warned);
    };
    const StoreKey steering = keys::steering(car);
    CarTuning t;
    t.topSpeed = whole(keys::speed, UpgradeAttribute::Speed);
    t.engineTorque = whole(keys::accel, UpgradeAttribute::Acceleration);
    t.nitroSpeed = whole(keys::Nitro, UpgradeAttribute::Nitro);
    t.maxSteerAngle = held(steering.name(), store.getFloat(steering.name()),
                           UpgradeAttribute::Steering, car, warned);
    return t;
}

} // namespace rr
