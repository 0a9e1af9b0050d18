#pragma once

#include "platform/input/Gamepads.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

// The names keys and game controller parts go by, as SDL names them: keys as SDL_GetKeyName
// gives them ("Up", "Space", "Escape", "W", "7", "F11"), pad buttons and axes as SDL's game
// controller strings ("a", "start", "dpup", "lefttrigger"). The window turns its events into
// these names and the script driver reads them from a script, so both reach the game the same
// way; a name missing here is no key the game or a script can use.
class InputNames {
  public:
    static bool isKey(std::string_view name);
    static const std::vector<std::string>& keys();
    static std::optional<GamepadButton> padButton(std::string_view name);
    static std::optional<GamepadAxis> padAxis(std::string_view name);
    static const std::vector<std::string>& padButtons();
    static const std::vector<std::string>& padAxes();
    // A comma-separated list, for a message naming what is accepted.
    static std::string listed(const std::vector<std::string>& names);
};

} // namespace rr
