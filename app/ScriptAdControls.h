#pragma once

#include <functional>
#include <optional>
#include <string>

namespace rr {

// What the driver needs of the ad layer, wired by the app.
struct ScriptAdControls {
    // Sets what a simulated network ("admob", "chartboost", "videoads", "audience", "all")
    // answers from now on ("ready", "empty", "fail") or how it misbehaves ("timeout", "twice",
    // "late"); false when there is no such network.
    std::function<bool(const std::string& network, const std::string& answer)> setAnswer;
    // The sequence of the last ad request since the previous call, if there was one.
    std::function<std::optional<int>()> takeLastRequest;
    // How the next rewarded video of a simulated network ("chartboost", "videoads", "audience")
    // ends ("finished", "skipped", "failed"); false when there is no such network.
    std::function<bool(const std::string& network, const std::string& ending)> setRewardedEnding;
};

} // namespace rr
