#pragma once

#include "platform/runtime/Script.h"
#include "shell/SceneId.h"

#include <string>

namespace rr {

// The shipped splash: asks for the launch interstitial, then after 2 s of real time (a paused
// game still starts up) loads the start-up loader scene in the background.
class Splaash : public Script {
  public:
    std::string loaderScene{
        SceneId::StartupLoader.name}; // set by the scene set-up from the settings

    void onCreate() override;

  private:
    Sequence loadLoader();
};

} // namespace rr
