#pragma once

#include "platform/runtime/Script.h"

namespace rr {

// The services' short pop-up ("Achievement unlocked", "Signed in"): it stays a few seconds of
// real time, whatever the game's time scale, then removes its object. It never takes input.
class PlayGamesToast : public Script {
  public:
    static constexpr float seconds = 3.0f;

    float secondsLeft() const { return left; }

    void onFrame() override;

  private:
    float left = seconds;
};

} // namespace rr
