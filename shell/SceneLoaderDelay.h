#pragma once

#include "platform/runtime/Script.h"

namespace rr {

// The start-up loader: 2 s of real time, then the garage loads in the background.
class SceneLoaderDelay : public Script {
  public:
    void onCreate() override;

  private:
    Sequence loadGarage();
};

} // namespace rr
