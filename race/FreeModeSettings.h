#pragma once

#include <cstddef>
#include <vector>

namespace rr {

class Settings;

// The free drive tuning that the deployment sets ("freeMode" in data/config.json): how long the
// countdowns to a gift can be and what a gift can pay. The game draws from the first three
// entries of each list, so each list holds exactly three.
struct FreeModeSettings {
    static constexpr std::size_t choiceCount = 3;

    std::vector<float> countdowns{20.0f, 30.0f, 45.0f}; // seconds
    std::vector<int> coins{500, 1000, 1500};
    std::vector<int> stars{1, 2, 3};
    std::vector<int> score{50, 100, 200};

    // Reads the "freeMode" section; a missing or malformed field stops start-up.
    static FreeModeSettings parse(const Settings& settings);
};

} // namespace rr
