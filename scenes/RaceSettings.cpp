#include "scenes/RaceSettings.h"

#include "platform/app/Settings.h"

namespace rr {

RaceSettings RaceSettings::parse(const Settings& settings) {
    RaceSettings out;
    const Settings::Node race = settings.top().child("race");
    out.controlsTag = race.text("controlsTag");
    if (out.controlsTag.empty())
        race.fail("controlsTag", "the tag of the driving controls");
    // Whole seconds only: the intro counts down by one each second and ends at exactly 0.
    out.introSeconds = race.integer("introSeconds", 0, 10);
    return out;
}

} // namespace rr
