#pragma once

#include "platform/runtime/Script.h"
#include "upgrades/UpgradeAttribute.h"

#include <optional>

namespace rr {

// Writes the first-run upgrade values of the ten cars (value, range text, step counter, price and
// bar fill of each attribute) into the progress store when its object is created. Placed in the
// first scene, so the values are there before the garage fills its upgrade panel or a race sets
// up a car.
class UpgardePrefrenceSetter : public Script {
  public:
    void onCreate() override;

    // Writes the first-run values unless the store already holds "speed0". A value already in
    // the store is never replaced: it may be an upgrade the player paid for. A lost attribute
    // value whose step counter is kept gets the value that the last counted step bought.
    void UpgradCarPrefrenceSetting();

    // The value a new player's car starts with in an attribute; empty for a car outside 0 to 9.
    static std::optional<UpgradeValue> firstRunValue(UpgradeAttribute attribute, int car);
};

} // namespace rr
