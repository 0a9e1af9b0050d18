/*
 * Checks that the garage section of the settings parses into prices and star texts, and that a
 * malformed one is refused with an error naming the field. Both configuration files are held to
 * the same price list, and their star texts are compared with the thresholds in the car catalogue,
 * so the two sources cannot drift apart unnoticed. The last test pins down the price parser by
 * itself.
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
        // Prices stay text after parsing, so the comparison is with strings and not with numbers.
        EXPECT_EQ(g.prices, (std::vector<std::string>{"0", "3000", "6000", "9000", "14000", "18000",
                                                      "24000", "30000", "38000", "50000"}))
            << file;
        ASSERT_EQ(g.carStars.size(), 3u) << file;
        // The texts agree with the thresholds of the purchase check.
        for (int car : {2, 4, 7}) {
            // The row says which of the three texts belongs to the car and how many stars it
            // needs; that number must appear in the text as decimal digits. Changing a threshold
            // therefore means changing the text in both files.
            const CarCatalogue::Car row = *CarCatalogue::find(car);
            EXPECT_NE(g.carStars[static_cast<std::size_t>(row.starTextSlot)].find(
                          std::to_string(row.starsNeeded)),
                      std::string::npos)
                << car;
        }
    }
}

TEST(GarageSettings, ABadSectionStopsStartUpNamingTheField) {
    struct Case {
        const char* section;
        const char* field;
    };
    // Each section breaks one rule. A price must be a string holding a non-negative integer that
    // fits an int, the list must have one to ten entries, and there must be exactly three star
    // texts, each a string.
    const Case cases[] = {
        {R"({"prices": ["0", "30x0"], "carStars": ["a", "b", "c"]})", "garage.prices[1]"},
        {R"({"prices": ["0", " 3000"], "carStars": ["a", "b", "c"]})", "garage.prices[1]"},
        {R"({"prices": ["0", "-5"], "carStars": ["a", "b", "c"]})", "garage.prices[1]"},
        {R"({"prices": ["0", 3000], "carStars": ["a", "b", "c"]})", "garage.prices[1]"},
        {R"({"prices": ["0", "99999999999"], "carStars": ["a", "b", "c"]})", "garage.prices[1]"},
        {R"({"prices": [], "carStars": ["a", "b", "c"]})", "garage.prices"},
        {R"({"prices": ["0","1","2","3","4","5","6","7","8","9","10"], "carStars": ["a","b","c"]})",
         "garage.prices"},
        {R"({"prices": ["0"], "carStars": ["a", "b"]})", "garage.carStars"},
        {R"({"prices": ["0"], "carStars": ["a", "b", 3]})", "garage.carStars[2]"},
        {R"({"prices": ["0"]})", "garage.carStars"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"garage": )") + c.section + "}";
        try {
            GarageSettings::parse(Settings::fromText(text, "config.json"));
            ADD_FAILURE() << "accepted " << c.section;
        } catch (const SettingsError& e) {
            // Only the field's path has to occur in the message, so the wording around it may
            // change.
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos)
                << e.what() << " for " << c.section;
        }
    }
}

TEST(CarCatalogue, PricesAreDecimalIntegersOnly) {
    EXPECT_EQ(CarCatalogue::parsePrice("0"), 0);
    EXPECT_EQ(CarCatalogue::parsePrice("50000"), 50000);
    EXPECT_EQ(CarCatalogue::parsePrice("2147483647"), 2147483647);
    // 2147483648 is one more than the largest 32-bit int. Signs, exponents, trailing spaces, hex
    // prefixes and digits outside ASCII are refused too.
    for (const char* bad : {"", "2147483648", "+5", "1e3", "12 ", "0x10", "١٢"})
        EXPECT_FALSE(CarCatalogue::parsePrice(bad)) << bad;
}

} // namespace
} // namespace rr
