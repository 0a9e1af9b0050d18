#pragma once

#include "platform/runtime/Script.h"

namespace rr {

// Ad test buttons for AdManager: its banner and two interstitial sequences.
class Testing : public Script {
  public:
    void ShowAd1(); // show the AdMob banner
    void ShowAd2(); // hide it
    void ShowAd3(); // sequence 0
    void ShowAd4(); // sequence 1
};

} // namespace rr
