#pragma once

namespace rr {

// The garage's three graphics choices, stored as 0, 1 or 2 under "Quality", and the engine
// level each one sets.
class QualityLevels {
  public:
    static constexpr int lowest = 0;
    static constexpr int highest = 2;
    // A stored value outside 0 to 2 (a damaged store) counts as the nearest choice.
    static int clamp(int stored);
    // 0, 1, 2 -> engine levels 1, 3, 5.
    static int engineLevel(int stored);
    // One step up or down, held at the ends.
    static int raised(int stored);
    static int lowered(int stored);
};

} // namespace rr
