#pragma once

#include "platform/runtime/Script.h"

namespace rr {

class SceneObject;

// On the free drive gift box: notes in the debug log that the player's car touched it. The
// reward itself is the player car's business.
class GiftCollector : public Script {
  public:
    void onTriggerEnter(SceneObject& other) override;
};

} // namespace rr
