#pragma once

#include "platform/runtime/Script.h"

namespace rr {

// Spins its object about its own vertical axis: a turntable, a rotating decoration. The step is
// per frame, whatever the frame's length.
class GarageRotator : public Script {
  public:
    float speed = 0.0f; // degrees per frame

    void onFrame() override;
};

} // namespace rr
