/*
 * Turns the garage section into checked price and star texts, testing each list's length first and
 * then each entry before it is kept.
 */
#include "scenes/GarageSettings.h"

#include "garage/CarCatalogue.h"
#include "platform/app/Settings.h"

namespace rr {

namespace {
// The race builds templates for cars 0 to 9 only, so no more may be sold.
constexpr std::size_t maxCars = 10;
// The three texts belong, in list order, to cars 2, 4 and 7.
constexpr std::size_t starCars = 3;
} // namespace

GarageSettings GarageSettings::parse(const Settings& settings) {
    GarageSettings out;
    const Settings::Node garage = settings.top().child("garage");
    const std::size_t cars = garage.arraySize("prices");
    if (cars == 0 || cars > maxCars)
        garage.fail("prices", "one price for each car, 1 to 10 of them");
    for (std::size_t i = 0; i < cars; ++i) {
        const Settings::Node item = garage.arrayItem("prices", i);
        // The type test must come first: get<std::string>() on a JSON number throws its own error,
        // so the entry 500 is refused here while "500" goes on to parsePrice.
        if (!item.raw().is_string() || !CarCatalogue::parsePrice(item.raw().get<std::string>()))
            item.fail("", "a price in coins as decimal text");
        out.prices.push_back(item.raw().get<std::string>());
    }
    if (garage.arraySize("carStars") != starCars)
        garage.fail("carStars", "three star texts, for cars 2, 4 and 7");
    for (std::size_t i = 0; i < starCars; ++i) {
        const Settings::Node item = garage.arrayItem("carStars", i);
        if (!item.raw().is_string())
            item.fail("", "a text");
        out.carStars.push_back(item.raw().get<std::string>());
    }
    return out;
}

} // namespace rr
