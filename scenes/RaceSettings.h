#pragma once

#include <string>

namespace rr {

class Settings;

// The race scenes' deployment data: the tag by which the race intro finds the driving
// controls, and how many whole seconds the intro lasts.
struct RaceSettings {
    std::string controlsTag = "DrivingControls";
    int introSeconds = 3;

    // Reads the "race" section; a missing tag or an intro outside 0 to 10 s stops start-up.
    static RaceSettings parse(const Settings& settings);
};

} // namespace rr
