#pragma once

#include "platform/runtime/Script.h"
#include "race/ControlHints.h"

namespace rr {

// Beside an on-screen control: the key or pad button that works it, shown while the player
// drives with the keys or a pad and blank while a finger or the mouse is in use. Goes on the
// label it writes.
class KeyHint : public Script {
  public:
    ControlHints::Action action = ControlHints::Action::Throttle;

    void onStart() override { show(); }
    void onFrame() override { show(); }

  private:
    void show();
};

} // namespace rr
