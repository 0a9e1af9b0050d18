#pragma once

#include <optional>

namespace rr {

// What a screen asks AdManager for. The value is the row of the sequence table in the settings
// file, which keeps its numbers; toIndex is the one place that turns a request into a row.
enum class AdSequenceId {
    Interruption = 0,  // splash, pause, failure and the garage's break
    ModeChoice = 1,    // a career picked on the mode screen
    ReturnHome = 2,    // leaving a race or the free drive for the garage
    Gift = 3,          // the free drive's gift taken, and the Audience rewarded video's stand-in
    RewardedVideo = 4, // a rewarded video: free cash offers, the doubled race reward
};

constexpr int toIndex(AdSequenceId id) {
    return static_cast<int>(id);
}

// The sequence of a row number (from a test or a tool); none for a number that names none.
constexpr std::optional<AdSequenceId> sequenceAt(int row) {
    if (row < toIndex(AdSequenceId::Interruption) || row > toIndex(AdSequenceId::RewardedVideo))
        return std::nullopt;
    return static_cast<AdSequenceId>(row);
}

} // namespace rr
