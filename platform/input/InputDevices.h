#pragma once

#include "platform/input/ControlBindings.h"
#include "platform/input/FocusPause.h"
#include "platform/input/Gamepads.h"
#include "platform/input/PlayerInput.h"
#include "platform/input/PointerInput.h"

namespace rr {

class Runtime;

// The player's input devices for one run: fingers and pointer, game controllers, the step-away
// signal, the keys and buttons bound to the driving (which the path follows), and the one path
// every device's input takes into the game (PlayerInput). The app owns one for the run and provides
// each part to the runtime as a service, where scripts and the window find them
// (runtime.service<PointerInput>() ...).
class InputDevices {
  public:
    PointerInput pointer;
    Gamepads gamepads;
    FocusPause focusPause;
    ControlBindings bindings;
    PlayerInput player;

    void provideTo(Runtime& runtime);
};

} // namespace rr
