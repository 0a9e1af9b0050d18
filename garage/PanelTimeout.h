#pragma once

#include "platform/runtime/Script.h"

namespace rr {

// Hides its object a while after it was shown: a notice that must not stand in the player's way
// (the "upgraded" toast).
class PanelTimeout : public Script {
  public:
    float seconds = 1.5f;

    void onEnable() override;

  private:
    void hide();
};

} // namespace rr
