#pragma once

#include "platform/runtime/Script.h"

namespace rr {

// Spins a nitro pickup about its own vertical axis.
class NosRotator : public Script {
  public:
    static constexpr float degreesPerSecond = 70.0f;

    void onFrame() override;
};

} // namespace rr
