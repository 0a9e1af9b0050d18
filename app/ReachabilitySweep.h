#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rr {

class Runtime;

// A check that runs beside a scripted session and looks, after each frame, at every control the
// screen asks the player to press: the spotlight of every shown coach mark, and the buttons of
// every shown modal panel (a widget over the whole screen that holds pressable buttons). Such a
// control must be reachable by a finger at its middle. It may be covered only by another
// full-screen layer: a coach mark or modal that asks for something else first, or a curtain
// (a loading screen) that goes by itself; anything smaller in the way is a dead end.
// A fault counts once it has lasted a few frames, as no player could react faster; it is
// reported once, and again only after it cleared.
class ReachabilitySweep {
  public:
    // How many frames in a row a fault must be seen before it counts.
    static constexpr int graceFrames = 12;

    // A sweep when the environment variable RR_REACHABILITY_SWEEP is set to anything but "0"
    // or "", else none.
    static std::optional<ReachabilitySweep> fromEnvironment();

    // Looks at the frame just drawn; returns the faults that count from this frame on, one
    // line each, such as `"Claim" (asked by "CompletePanel") is covered by "Banner"`.
    std::vector<std::string> look(const Runtime& runtime);
    // Looks, and prints each fault that counts as `WHERE: unreachable: FAULT`; returns how many.
    int report(const Runtime& runtime, std::ostream& out, const std::string& where);

  private:
    std::map<std::string, int> seen; // fault -> frames seen in a row
    std::set<std::string> reported;
};

} // namespace rr
