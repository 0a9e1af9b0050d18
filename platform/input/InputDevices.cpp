/*
 * Registers pointers to the members themselves as runtime services, so the InputDevices must stay
 * in place while the runtime uses them.
 */
#include "platform/input/InputDevices.h"

#include "platform/runtime/Runtime.h"

namespace rr {

void InputDevices::provideTo(Runtime& runtime) {
    runtime.provide<PointerInput>(&pointer);
    runtime.provide<Gamepads>(&gamepads);
    runtime.provide<FocusPause>(&focusPause);
    runtime.provide<ControlBindings>(&bindings);
    player.useBindings(bindings);
    runtime.provide<PlayerInput>(&player);
}

} // namespace rr
