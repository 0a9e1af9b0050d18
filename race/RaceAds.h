#pragma once

#include "ads/AdSequenceId.h"

namespace rr {

class Runtime;

// What the career race and free drive ask of the ad layer, each a no-op in a scene without the
// ad manager (or the Audience manager) that the splash leaves behind.
class RaceAds {
  public:
    // Asks the ad manager to show the ad sequence.
    static void request(Runtime& runtime, AdSequenceId sequence);
    // The AdMob banner along the top.
    static void showBanner(Runtime& runtime);
    // The Audience banner along the bottom, under an open panel, and hidden again.
    static void showAudienceBanner(Runtime& runtime);
    static void hideAudienceBanner(Runtime& runtime);
};

} // namespace rr
