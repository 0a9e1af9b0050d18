#include "scenes/GarageSettings.h"

#include "content/CarModels.h"
#include "garage/CarCatalogue.h"
#include "platform/app/Settings.h"

namespace rr {

namespace {
// One price for each car the garage offers (the race builds templates for cars 0 to 9 only): a
// car without a price would be sold for nothing, one past them could not be raced.
constexpr std::size_t cars = CarModels::count;
// The three texts belong, in list order, to cars 2, 4 and 7.
constexpr std::size_t starCars = 3;
} // namespace

GarageSettings GarageSettings::parse(const Settings& settings) {
    GarageSettings out;
    const Settings::Node garage = settings.top().child("garage");
    if (garage.arraySize("prices") != cars)
        garage.fail("prices", "one price for each of the 10 cars");
    for (std::size_t i = 0; i < cars; ++i) {
        const Settings::Node item = garage.arrayItem("prices", i);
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
