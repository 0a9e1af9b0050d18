#pragma once

#include "shell/StoreKey.h"
#include <cstdint>

#include <optional>
#include <string>
#include <string_view>

namespace rr {

// What the showroom knows about each vehicle index: whether it is free, bought with coins or
// also needs stars, the achievement its purchase earns and the key that marks it owned. The
// prices and the star texts shown to the player are deployment settings; the star thresholds
// are fixed here, in the purchase check.
class CarCatalogue {
  public:
    enum class Kind { Free, Coins, Stars };
    struct Car {
        Kind kind;
        int starsNeeded;  // 0 unless a star car
        int starTextSlot; // entry of the star texts shown while locked; -1 unless a star car
        int achievement;  // number of the achievement its purchase unlocks; 0 for none
    };
    // Indices the showroom handles: 0 to 10.
    static constexpr int lastIndex = 10;

    // The row of a vehicle index; empty outside 0 to 10.
    static std::optional<Car> find(int index);
    // "UnlockVehical" + index for 1 to 10; empty for the free car and other indices.
    static std::optional<StoreKey> unlockKey(int index);
    // A price text read as a decimal integer: optional sign-free digits only, no blanks, within
    // the 32-bit range. Empty for anything else.
    static std::optional<std::int32_t> parsePrice(std::string_view text);
};

} // namespace rr
