#pragma once

#include "platform/runtime/Script.h"

namespace rr {

class SceneObject;

// On the speed zones: notes in the debug log that the player's car came in or went out. The
// zone's effect on the car is the player car's business.
class SpeedBracker : public Script {
  public:
    void onTriggerEnter(SceneObject& other) override;
    void onTriggerExit(SceneObject& other) override;
};

} // namespace rr
