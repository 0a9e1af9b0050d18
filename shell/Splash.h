#pragma once

#include "platform/runtime/Script.h"

namespace rr {

// Splash variant that waits 2 s of game time and then loads the scene after it in the build list.
class Splash : public Script {
  public:
    void onCreate() override;
    void PlayScene();
};

} // namespace rr
