#pragma once

#include "platform/runtime/Script.h"

#include <string>

namespace rr {

// Splash variant that goes straight on to the second start-up loader scene.
class SplashScriptNew : public Script {
  public:
    std::string loaderScene; // the second loader scene, set by the scene set-up

    void onCreate() override;
};

} // namespace rr
