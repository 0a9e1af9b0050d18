#pragma once

#include "platform/ads/HousePromotion.h"

#include <vector>

namespace rr {

class ProgressStore;
class Runtime;

// What the game's house ads promote, from the player's progress, in the order they take
// turns: the career the player has gone less far in (the second on a tie, as a new player
// starts in the first), the first car of the garage not yet owned (the selected car once all
// are bought), and free drive.
class HousePromotions {
  public:
    static std::vector<HousePromotion> current(const ProgressStore& store);
    // From the runtime's store; the same three for a run without one (a fresh player).
    static std::vector<HousePromotion> current(Runtime& runtime);
};

} // namespace rr
