#pragma once

#include "scenes/GarageKit.h"

namespace rr {

// The garage's upgrade panel: the four attribute rows (buttons, bars, range and price labels and
// level marks) of every car, the paint shop with its pickers and hex field, the close and done
// buttons, and the notices a purchase shows.
class UpgradePanelLayout {
  public:
    static void build(garagekit::Garage& g);
    static void notices(garagekit::Garage& g);
    // One hex field serves every car: it moves to the shown car's picker when the panel opens.
    static void hexFollowsTheShownCar(garagekit::Garage& g);
};

} // namespace rr
