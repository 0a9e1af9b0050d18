#pragma once

#include <string>

namespace rr {

class Settings;

// What the scene decorations take from the deployment ("decorations" in data/config.json): the
// object names of the two promotion icons whose pictures change, and the release date from
// which the date-gated icons show.
struct DecorationSettings {
    std::string firstPromotionIcon;
    std::string secondPromotionIcon;
    int Day = 1;
    int Month = 1;
    int Year = 2026;

    // A missing or malformed field stops start-up naming it.
    static DecorationSettings parse(const Settings& settings);
};

} // namespace rr
