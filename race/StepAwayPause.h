#pragma once

#include <functional>

namespace rr {

class Runtime;
class Script;

// A player who leaves the window (or loses the game controller) mid-drive comes back to the
// pause menu, as if they had pressed the pause button "Paus"; that is no moment for an ad. Only
// when a finger could press that button: not under a panel, a tutorial picture or a gift's
// announcement (each would leave a pause menu open out of sight), and not while time already
// stands still under the pause menu itself. The career race and free drive both pause so.
class StepAwayPause {
  public:
    // Calls `pause` at each step away that the pause button could answer, while `owner` lives.
    static void listen(Script& owner, std::function<void()> pause);
    // Whether a finger could press the pause button now, with time running.
    static bool pausable(Runtime& runtime);
};

} // namespace rr
