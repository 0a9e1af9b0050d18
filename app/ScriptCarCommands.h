#pragma once

#include "app/ScriptParser.h"
#include "app/ScriptReport.h"

#include <optional>

namespace rr {

class Runtime;

// The script commands that drive the player's car outside play: drive on (the autopilot along
// the raced line) or off, and input, the throttle, brake or steering set by hand.
class ScriptCarCommands {
  public:
    ScriptCarCommands(Runtime& runtime, ScriptReport& report) : runtime(runtime), report(report) {}

    // Runs c when it is one of these commands (true to go on); nothing for any other verb.
    std::optional<bool> run(const ScriptCommand& c);

  private:
    bool drive(const ScriptCommand& c);
    bool input(const ScriptCommand& c);

    Runtime& runtime;
    ScriptReport& report;
};

} // namespace rr
