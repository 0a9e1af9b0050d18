/*
 * Finds the text that tells a player what to press for an on-screen control. hint picks the path
 * by device: keyHint looks up the current key bindings, while padHint takes a fixed label for the
 * layout that layoutOf reads from the pad's name. Nothing is kept between calls, and an empty
 * string means there is nothing to show.
 */
#include "race/ControlHints.h"

#include "platform/input/Gamepads.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace rr {

namespace {
bool mentions(std::string_view name, std::string_view word) {
    auto lower = [](char c) {
        // The cast matters because tolower is undefined for negative values, which a plain char
        // can hold for bytes outside ASCII.
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    auto it = std::search(name.begin(), name.end(), word.begin(), word.end(),
                          [&](char a, char b) { return lower(a) == lower(b); });
    return it != name.end();
}
} // namespace

ControlHints::PadLayout ControlHints::layoutOf(std::string_view padName) {
    // A word counts anywhere in the name and in any case, so "ps4 pad" matches "PS4". These words
    // are tried first, so a name that also holds a Nintendo word still gets the PlayStation
    // layout; an empty name falls through to Xbox.
    for (std::string_view word : {"PS3", "PS4", "PS5", "PlayStation", "DualShock", "DualSense"})
        if (mentions(padName, word))
            return PadLayout::PlayStation;
    for (std::string_view word : {"Nintendo", "Switch", "Joy-Con"})
        if (mentions(padName, word))
            return PadLayout::Nintendo;
    return PadLayout::Xbox;
}

namespace {
// A key as the hint reads it: SDL's name, but the short form players know for Escape.
std::string shownKey(const std::string& name) {
    return name == "Escape" ? "Esc" : name;
}

std::string firstKey(const ControlBindings& bound, ControlAction action) {
    // An action may have several keys bound, and the hint shows the first. With none bound it is
    // empty.
    const std::vector<std::string>& keys = bound.of(action).keys;
    return keys.empty() ? std::string() : shownKey(keys.front());
}
} // namespace

std::string ControlHints::keyHint(Action action, const ControlBindings& bound) {
    switch (action) {
    case Action::Throttle:
        return firstKey(bound, ControlAction::Throttle);
    case Action::Brake:
        return firstKey(bound, ControlAction::Brake);
    case Action::Left:
        return firstKey(bound, ControlAction::SteerLeft);
    case Action::Right:
        return firstKey(bound, ControlAction::SteerRight);
    case Action::Nitro:
        return firstKey(bound, ControlAction::Nitro);
    case Action::Pause:
        return firstKey(bound, ControlAction::Back);
    case Action::Wheel: {
        const std::string left = firstKey(bound, ControlAction::SteerLeft);
        const std::string right = firstKey(bound, ControlAction::SteerRight);
        // The slash appears only between two keys: "A" and "D" give "A / D". If one side is
        // unbound, joining the two leaves just the other key.
        return left.empty() || right.empty() ? left + right : left + " / " + right;
    }
    }
    return {};
}

std::string ControlHints::padHint(Action action, PadLayout layout) {
    // Each row: Xbox, PlayStation, Nintendo. The sticks and the d-pad steer on every pad.
    using Names = std::array<const char*, 3>;
    // Starts as null pointers, from which no string may be built, so a case that breaks out of the
    // switch must fill the row first. The stick cases return at once, as their text is the same
    // for each layout.
    Names names{};
    switch (action) {
    case Action::Throttle:
        names = {"RT", "R2", "ZR"};
        break;
    case Action::Brake:
        names = {"LT", "L2", "ZL"};
        break;
    case Action::Left:
        return "Stick left";
    case Action::Right:
        return "Stick right";
    case Action::Wheel:
        return "Stick";
    case Action::Nitro:
        // SDL's south button: A on an Xbox pad, cross on a PlayStation one, B on a Nintendo one.
        names = {"A", "Cross", "B"};
        break;
    case Action::Pause:
        names = {"Start", "Options", "+"};
        break;
    }
    // The enum's order must match the columns: PlayStation is 1, so Throttle gives "R2".
    return names[static_cast<std::size_t>(layout)];
}

std::string ControlHints::hint(Action action, InputDevice device, std::string_view padName,
                               const ControlBindings& bound) {
    switch (device) {
    case InputDevice::Keyboard:
        return keyHint(action, bound);
    case InputDevice::Pad:
        return padHint(action, layoutOf(padName));
    case InputDevice::Touch:
    case InputDevice::Mouse:
        break;
    }
    return {};
}

std::string ControlHints::padInUse(const Runtime& runtime, const PlayerInput& input) {
    const Gamepads* pads = runtime.service<Gamepads>();
    const Gamepads::Pad* pad = pads ? pads->find(input.lastPad()) : nullptr;
    // Empty when there is no gamepad service or the last pad is not found; hint then labels a pad
    // the Xbox way.
    return pad ? pad->name : std::string();
}

} // namespace rr
