#pragma once

#include "ads/FreeCashOffer.h"

namespace rr {

// Offer 1: 3000 coins for 3 counted videos (its popup reads "2000", as it always has).
// Its counter is tested once per frame after the frame's other scripts (late frame).
class FreeCash1 : public FreeCashOffer {
  public:
    FreeCash1();

    // The offer's button.
    void WatchAdFor2000();

    void onLateFrame() override;
};

} // namespace rr
