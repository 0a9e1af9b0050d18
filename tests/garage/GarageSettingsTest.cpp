/*
 * Checks what the garage section of the settings is turned into and what is refused. Both
 * configuration files have to give the same ten prices, and their star texts have to contain the
 * star counts held in CarCatalogue. Malformed sections are built as JSON text in memory and must
 * end in a SettingsError whose message contains the path of the offending field. The last test
 * takes price parsing to its limits on its own.
 */
#include "scenes/GarageSettings.h"
#include "garage/CarCatalogue.h"
#include "platform/app/Settings.h"

#include <gtest/gtest.h>

#include <string>

namespace rr {
namespace {

TEST(GarageSettings, TheShippedPricesAndStarTexts) {
    for (const char* file : {"/data/config.json", "/tests/data/config.test.json"}) {
        const GarageSettings g =
            GarageSettings::parse(Settings::load(std::string(RR_SOURCE_DIR) + file));
        EXPECT_EQ(g.prices, (std::vector<std::string>{"0", "3000", "6000", "9000", "14000", "18000",
                                                      "24000", "30000", "38000", "50000"}))
            << file;
        ASSERT_EQ(g.carStars.size(), 3u) << file;
        // The texts agree with the thresholds of the purchase check.
        for (int car : {2, 4, 7}) {
            // The result is dereferenced at once, so a car named in this loop has to be in the
            // catalogue.
            const CarCatalogue::Car row = *CarCatalogue::find(car);
            EXPECT_NE(g.carStars[static_cast<std::size_t>(row.starTextSlot)].find(
                          std::to_string(row.starsNeeded)),
                      std::string::npos)
                << car;
        }
    }
}

TEST(GarageSettings, ABadSectionStopsStartUpNamingTheField) {
    const std::string stars = R"(, "carStars": ["a", "b", "c"])";
    // Ten prices, the second one given.
    const auto second = [](const char* price) {
        return std::string(R"("prices": ["0", )") + price +
               R"(, "6000", "9000", "14000", "18000", "24000", "30000", "38000", "50000"])";
    };
    const std::string tenPrices = second(R"("3000")");
    struct Case {
        std::string section;
        const char* field;
    };
    // The first five replace just the second of ten prices, so index 1 must be named: a letter
    // inside, a leading space, a minus sign, a number where a string is required, and a value
    // beyond 32 bits. The others have a list of the wrong length (9 or 11 prices, for example), no
    // list, or a number among the star texts.
    const Case cases[] = {
        {second(R"("30x0")") + stars, "garage.prices[1]"},
        {second(R"(" 3000")") + stars, "garage.prices[1]"},
        {second(R"("-5")") + stars, "garage.prices[1]"},
        {second("3000") + stars, "garage.prices[1]"},
        {second(R"("99999999999")") + stars, "garage.prices[1]"},
        // Exactly one price per car: a short list would sell the missing cars for nothing.
        {R"("prices": [])" + stars, "garage.prices"},
        {R"("prices": ["0"])" + stars, "garage.prices"},
        {R"("prices": ["0","1","2","3","4","5","6","7","8"])" + stars, "garage.prices"},
        {R"("prices": ["0","1","2","3","4","5","6","7","8","9","10"])" + stars, "garage.prices"},
        {R"("carStars": ["a", "b", "c"])", "garage.prices"},
        {tenPrices + R"(, "carStars": ["a", "b"])", "garage.carStars"},
        {tenPrices + R"(, "carStars": ["a", "b", 3])", "garage.carStars[2]"},
        {tenPrices, "garage.carStars"},
    };
    for (const Case& c : cases) {
        const std::string text = R"({"garage": {)" + c.section + "}}";
        try {
            GarageSettings::parse(Settings::fromText(text, "config.json"));
            // Reached only when parse returns normally, which is a failure for each of these
            // cases.
            ADD_FAILURE() << "accepted " << c.section;
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos)
                << e.what() << " for " << c.section;
        }
    }
}

TEST(CarCatalogue, PricesAreDecimalIntegersOnly) {
    EXPECT_EQ(CarCatalogue::parsePrice("0"), 0);
    EXPECT_EQ(CarCatalogue::parsePrice("50000"), 50000);
    EXPECT_EQ(CarCatalogue::parsePrice("2147483647"), 2147483647);
    // 2147483648 is one above the largest 32-bit int, and the last entry is 12 in Arabic-Indic
    // digits. A refused price converts to false, which keeps it apart from the valid price 0.
    for (const char* bad : {"", "2147483648", "+5", "1e3", "12 ", "0x10", "١٢"})
        EXPECT_FALSE(CarCatalogue::parsePrice(bad)) << bad;
}

} // namespace
} // namespace rr
