#pragma once

#include "platform/input/ControlBindings.h"
#include "platform/input/PlayerInput.h"

#include <string>
#include <string_view>

namespace rr {

// What a player presses for each on-screen control on the device in hand: the key names
// ("Up", "Space") while the keys drive, the button names a pad's own maker prints on it for a
// pad, and nothing for a finger or the mouse, which press the control itself.
class ControlHints {
  public:
    enum class Action { Throttle, Brake, Left, Right, Nitro, Pause, Wheel };
    enum class PadLayout { Xbox, PlayStation, Nintendo };

    // The keys named are the ones bound to the action now (the defaults when none are given).
    static std::string hint(Action action, InputDevice device, std::string_view padName = {},
                            const ControlBindings& bound = ControlBindings::defaults());
    // The maker's layout, from the name SDL gives the pad; any other pad is labelled the
    // Xbox way, as SDL maps every pad to that layout.
    static PadLayout layoutOf(std::string_view padName);
    static std::string padHint(Action action, PadLayout layout);
    static std::string keyHint(Action action,
                               const ControlBindings& bound = ControlBindings::defaults());
    // The pad in use now, as the input path saw it last: its name, or empty.
    static std::string padInUse(const Runtime& runtime, const PlayerInput& input);
};

} // namespace rr
