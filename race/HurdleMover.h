#pragma once

#include "platform/runtime/Script.h"

namespace rr {

// A rotating obstacle of the tracks: turns its object about its own vertical axis by `speed`
// degrees for every 1/60 s of scaled time, so it turns at the same rate whatever the frame
// rate and stands still while the game is paused.
class HurdleMover : public Script {
  public:
    float speed = 0.0f;

    void onFrame() override;
};

} // namespace rr
