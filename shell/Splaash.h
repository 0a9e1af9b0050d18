#pragma once

#include "platform/runtime/Script.h"

#include <string>

namespace rr {

// The shipped splash: asks for the launch interstitial, then after 2 s of real time (a paused
// game still starts up) loads the start-up loader scene in the background.
class Splaash : public Script {
  public:
    std::string loaderScene = "StartupLoader"; // set by the scene set-up from the settings

    void onCreate() override;

  private:
    Sequence loadLoader();
};

} // namespace rr
