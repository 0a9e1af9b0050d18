#include "platform/ui/Button.h"

namespace rr {

void Button::run(const std::vector<Handler>& handlers) {
    // A handler may rebind the button (or load a scene that ends it): run from a copy.
    std::vector<Handler> copy = handlers;
    for (auto& handler : copy)
        handler();
}

bool Button::click() {
    if (!pressable())
        return false;
    run(clickHandlers);
    return true;
}

bool Button::pointerDown() {
    if (!pressable())
        return false;
    isHeld = true;
    run(downHandlers);
    return true;
}

bool Button::pointerUp() {
    // A release always reaches a held button, even one that stopped being pressable meanwhile,
    // so nothing stays held down.
    if (!isHeld && !pressable())
        return false;
    isHeld = false;
    run(upHandlers);
    return true;
}

} // namespace rr
