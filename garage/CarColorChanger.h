#pragma once

#include "platform/runtime/Script.h"

namespace rr {

// On the race car's painted body: puts the selected car's stored paint on it each time it
// becomes active. A car whose paint key is missing or does not parse keeps its own colour.
class CarColorChanger : public Script {
  public:
    void MaterialColor_Changer();

    void onEnable() override;
};

} // namespace rr
