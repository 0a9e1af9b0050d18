#pragma once

#include "ads/FreeCashOffer.h"

namespace rr {

// Offer 4: 20000 coins for 20 counted videos.
// Its counter is tested once per frame, with the frame's other scripts.
class FreeCash4 : public FreeCashOffer {
  public:
    FreeCash4();

    int is50000 = 0; // kept for the scene data that names it
    // The offer's button.
    void WatchAdFor50000();

    void onFrame() override;
};

} // namespace rr
