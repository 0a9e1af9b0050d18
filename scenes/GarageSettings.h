#pragma once

#include <string>
#include <vector>

namespace rr {

class Settings;

// The garage's deployment data: each car's price in coins, as decimal text (car 0 is free), and
// the star requirement texts shown on the three star cars, which must agree with the thresholds
// of the purchase check.
struct GarageSettings {
    std::vector<std::string> prices; // one per car, index 0 first
    std::vector<std::string> carStars;

    // Reads the "garage" section. A price that is not a decimal integer, a price list of another
    // length than the ten cars, or a star text list of another length than three stops start-up.
    static GarageSettings parse(const Settings& settings);
};

} // namespace rr
