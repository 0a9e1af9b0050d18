#pragma once

namespace rr {

class ProgressStore;

// The garage's first-run defaults: each key is written only when the store does not have it yet,
// so a returning player's values stay.
class GarageDefaults {
  public:
    // "UnlockVehical1" to "UnlockVehical10": 0, not owned.
    static void writeCars(ProgressStore& store);
    // The volumes, the selected car, and the counters: a store without "Score" starts all three
    // counters at 0, whatever "earn" and "TotalStars" held.
    static void writePreferences(ProgressStore& store);
};

} // namespace rr
