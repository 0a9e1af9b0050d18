#pragma once

#include "shell/KeyInfo.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

namespace rr {

class ProgressStore;
class StoreKey;

// The four things a car is upgraded in, in the order the garage's upgrade panel lists them.
enum class UpgradeAttribute { Speed, Nitro, Acceleration, Steering };

inline constexpr std::array kUpgradeAttributes{UpgradeAttribute::Speed, UpgradeAttribute::Nitro,
                                               UpgradeAttribute::Acceleration,
                                               UpgradeAttribute::Steering};

// An attribute's stored value: a whole number for top speed, nitro speed and engine torque, a
// float for the steer angle. Every writer and reader of a value key keeps to that type, so the
// type travels with the value instead of being decided again at each write.
using UpgradeValue = std::variant<std::int32_t, float>;

// The per-car key families of one attribute; keys.coins(3) is car 3's price key. The families
// differ in case and wording ("Nitro" for the value but "nitro" for the rest, "Str" for the
// steering bar); they are the keys already in players' stores and are used exactly as spelt.
struct UpgradeKeys {
    CarKey value; // what the race hands to the vehicle controller
    CarKey text;  // range text on the upgrade panel, or "UPGRADED"
    CarKey coins; // price of the next step
    CarKey count; // paid steps bought, 0 to 4
    CarKey fill;  // fill fraction of the attribute's bar
    CarKey level; // level mark shown beside the attribute
};

// The keys of an attribute; null for a value outside the four attributes.
const UpgradeKeys* upgradeKeys(UpgradeAttribute attribute);

// Stores value under key as the type it holds (setInt or setFloat). The value replaces whatever
// the key held.
void storeUpgradeValue(ProgressStore& store, const StoreKey& key, const UpgradeValue& value);

} // namespace rr
