#include "platform/ads/HouseAds.h"

#include "platform/ui/IconNames.h"

#include <utility>

namespace rr {

void HouseAds::setSource(Source promotions) {
    source = std::move(promotions);
    turn = 0;
}

HousePromotion HouseAds::next() {
    std::vector<HousePromotion> all;
    if (source)
        all = source();
    if (all.empty())
        return fallback();
    // The turn counts picks, not entries: a list that shrinks between two picks still moves on.
    HousePromotion out = std::move(all[turn % all.size()]);
    ++turn;
    return out;
}

HousePromotion HouseAds::fallback() {
    HousePromotion p;
    p.title = "RAMP RUSH";
    p.line = "Ramps, loops and nitro";
    p.picture = std::string(IconNames::car);
    return p;
}

} // namespace rr
