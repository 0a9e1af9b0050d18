#pragma once

#include "platform/ads/HousePromotion.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace rr {

// The promotions the simulated ads draw, picked in turn: every banner and full-screen ad takes
// the next one. The game gives the source, which is asked again at every pick so that what an
// ad promotes follows the player's progress (a car bought is no longer offered). With no source,
// or a source that gives nothing, every ad shows the game's own card.
class HouseAds {
  public:
    using Source = std::function<std::vector<HousePromotion>()>;

    void setSource(Source promotions);
    HousePromotion next();
    // The card shown when the game gives no promotions.
    static HousePromotion fallback();

  private:
    Source source;
    std::size_t turn = 0;
};

} // namespace rr
