#pragma once

#include "platform/runtime/Script.h"

#include <string>

namespace rr {

// The player car's speed on its label, "72 km/h": how fast the car moves, whichever way it
// points, so a car reversing, sliding or falling reads its real speed and never a minus.
class Speedometer : public Script {
  public:
    void onFrame() override;

    static std::string text(float kmh);
};

} // namespace rr
