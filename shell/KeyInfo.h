#pragma once

#include "platform/store/KeyValueStore.h"

#include <cstdint>
#include <string_view>

namespace rr {

class StoreKey;

// How a catalogue row names its keys.
enum class KeyFamily {
    Fixed,         // the key itself, e.g. "earn"
    PerCar,        // prefix + car index, e.g. "speed3"
    PerCarTwice,   // prefix + car index written twice, e.g. "speedCount33"
    OwnershipFlag, // "UnlockVehical" + 1 ... 10
};

// One row of the key catalogue (shell/StoreKeys.h).
struct KeyInfo {
    std::string_view name; // the key, or the prefix of a family
    KeyFamily family;
    KeyValueStore::Type type;
    int firstCar; // car indices that a family covers (0 and 0 for fixed keys)
    int lastCar;
    bool hasDefault; // the catalogue gives a first-run default ("carNameContainer" has none)
    std::int32_t defaultInt;
    float defaultFloat;
    std::string_view meaning;
};

// A fixed row: it is itself the key, and converts to a StoreKey where the store takes one.
struct FixedKey : KeyInfo {};

// A family row: called with a car index it gives that car's key, keys::speed(3) -> "speed3".
struct CarKey : KeyInfo {
    constexpr StoreKey operator()(int car) const;
};

} // namespace rr
