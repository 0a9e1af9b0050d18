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
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    auto it = std::search(name.begin(), name.end(), word.begin(), word.end(),
                          [&](char a, char b) { return lower(a) == lower(b); });
    return it != name.end();
}
} // namespace

ControlHints::PadLayout ControlHints::layoutOf(std::string_view padName) {
    for (std::string_view word : {"PS3", "PS4", "PS5", "PlayStation", "DualShock", "DualSense"})
        if (mentions(padName, word))
            return PadLayout::PlayStation;
    for (std::string_view word : {"Nintendo", "Switch", "Joy-Con"})
        if (mentions(padName, word))
            return PadLayout::Nintendo;
    return PadLayout::Xbox;
}

std::string ControlHints::keyHint(Action action) {
    switch (action) {
    case Action::Throttle:
        return "Up";
    case Action::Brake:
        return "Down";
    case Action::Left:
        return "Left";
    case Action::Right:
        return "Right";
    case Action::Nitro:
        return "Space";
    case Action::Pause:
        return "Esc";
    case Action::Wheel:
        return "Left / Right";
    }
    return {};
}

std::string ControlHints::padHint(Action action, PadLayout layout) {
    // Each row: Xbox, PlayStation, Nintendo. The sticks and the d-pad steer on every pad.
    using Names = std::array<const char*, 3>;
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
    return names[static_cast<std::size_t>(layout)];
}

std::string ControlHints::hint(Action action, InputDevice device, std::string_view padName) {
    switch (device) {
    case InputDevice::Keyboard:
        return keyHint(action);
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
    return pad ? pad->name : std::string();
}

} // namespace rr
