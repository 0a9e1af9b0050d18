#pragma once

#include "ads/FreeCashOffer.h"

namespace rr {

// Offer 2: 5000 coins for 5 counted videos.
// Its counter is tested once per frame after the frame's other scripts (late frame).
class FreeCash2 : public FreeCashOffer {
  public:
    FreeCash2();

    int is5000 = 0; // kept for the scene data that names it
    // The offer's button.
    void WatchAdFor5000();

    void onLateFrame() override;
};

} // namespace rr
