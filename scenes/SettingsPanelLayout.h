#pragma once

#include "scenes/GarageKit.h"

namespace rr {

// The garage's settings panel: the music and effects sliders, the graphics quality arrows, the
// display options, and the controls page it opens.
class SettingsPanelLayout {
  public:
    static void build(garagekit::Garage& g);
};

} // namespace rr
