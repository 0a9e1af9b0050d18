#pragma once

#include "app/ScriptAdControls.h"
#include "app/ScriptParser.h"
#include "app/ScriptReport.h"

#include <optional>

namespace rr {

class Runtime;

// The script commands that set and read the simulated services: what the ad networks answer
// (ads, reward), the last ad asked for (expect-ad), and the local play-games service (signin,
// expect-achievement, expect-leaderboard).
class ScriptServiceCommands {
  public:
    ScriptServiceCommands(Runtime& runtime, const ScriptAdControls& ads, ScriptReport& report)
        : runtime(runtime), ads(ads), report(report) {}

    // Runs c when it is one of these commands (true to go on); nothing for any other verb.
    std::optional<bool> run(const ScriptCommand& c);

  private:
    bool setAnswer(const ScriptCommand& c);
    bool expectAd(const ScriptCommand& c);
    bool reward(const ScriptCommand& c);
    bool signin(const ScriptCommand& c);
    bool expectAchievement(const ScriptCommand& c);
    bool expectLeaderboard(const ScriptCommand& c);

    Runtime& runtime;
    const ScriptAdControls& ads;
    ScriptReport& report;
};

} // namespace rr
