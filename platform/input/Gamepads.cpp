/*
 * Holds the last reported state of the connected controllers, found by id. Reports for an unknown
 * id are dropped, so connect() has to come before a controller's buttons and axes count.
 */
#include "platform/input/Gamepads.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rr {

namespace {
// Needs `Count` as the enum's end marker; it and negative values are refused, which keeps them
// from being used as an index.
template <class Enum> bool inRange(Enum e) {
    const auto i = static_cast<int>(e);
    return i >= 0 && i < static_cast<int>(Enum::Count);
}
} // namespace

// A button out of range reads as up, and an axis out of range reads as 0.
bool Gamepads::Pad::button(GamepadButton b) const {
    return inRange(b) && buttons[static_cast<std::size_t>(b)];
}

float Gamepads::Pad::axis(GamepadAxis a) const {
    return inRange(a) ? axes[static_cast<std::size_t>(a)] : 0.0f;
}

const Gamepads::Pad* Gamepads::find(std::int32_t id) const {
    for (const Pad& pad : pads)
        if (pad.id == id)
            return &pad;
    return nullptr;
}

Gamepads::Pad* Gamepads::findPad(std::int32_t id) {
    // Casting away const is allowed here, since this overload is called on an object that is not
    // const.
    return const_cast<Pad*>(std::as_const(*this).find(id));
}

void Gamepads::connect(std::int32_t id, std::string name) {
    // Connecting a known id again updates its name and keeps its buttons and axes, so there are no
    // two entries with one id.
    if (Pad* known = findPad(id)) {
        known->name = std::move(name);
        return;
    }
    Pad pad;
    pad.id = id;
    pad.name = std::move(name);
    pads.push_back(std::move(pad));
}

bool Gamepads::disconnect(std::int32_t id) {
    // True if a pad was removed, false for an id that was not connected.
    return std::erase_if(pads, [id](const Pad& pad) { return pad.id == id; }) > 0;
}

void Gamepads::setButton(std::int32_t id, GamepadButton button, bool down) {
    Pad* pad = findPad(id);
    if (pad && inRange(button))
        pad->buttons[static_cast<std::size_t>(button)] = down;
}

void Gamepads::setAxis(std::int32_t id, GamepadAxis axis, float value) {
    Pad* pad = findPad(id);
    // NaN would pass through the clamp unchanged, so a non-finite value is ignored and the axis
    // keeps its last one.
    if (!pad || !inRange(axis) || !std::isfinite(value))
        return;
    const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    // Triggers have no negative side: -0.2 becomes 0 on a trigger but stays -0.2 on a stick.
    pad->axes[static_cast<std::size_t>(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

} // namespace rr
