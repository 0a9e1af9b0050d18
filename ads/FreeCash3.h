#pragma once

#include "ads/FreeCashOffer.h"

namespace rr {

// Offer 3: 10000 coins for 10 counted videos.
// Its counter is tested once per frame, with the frame's other scripts.
class FreeCash3 : public FreeCashOffer {
  public:
    FreeCash3();

    int is15000 = 0; // kept for the scene data that names it
    // The offer's button.
    void WatchAdFor15000();

    void onFrame() override;
};

} // namespace rr
