/*
 * Feeds decoration sections written as JSON to DecorationSettings::parse and checks the values
 * that come out, or the field named by the SettingsError when one is wrong. withDecorations()
 * wraps an inline section into a whole settings text; the last test parses two config files from
 * the source tree instead.
 */
#include "garage/DecorationSettings.h"
#include "platform/app/Settings.h"

#include <gtest/gtest.h>

#include <string>

using namespace rr;

namespace {

Settings withDecorations(const std::string& section) {
    return Settings::fromText("{\"decorations\": " + section + "}", "test.json");
}

// 2028 is a leap year, so 29 February is a real date and has to be accepted.
TEST(DecorationSettingsTest, ReadsTheIconNamesAndTheReleaseDate) {
    const DecorationSettings d = DecorationSettings::parse(withDecorations(
        R"({"firstPromotionIcon": "A", "secondPromotionIcon": "B",
            "releaseDate": {"Day": 29, "Month": 2, "Year": 2028}})"));
    EXPECT_EQ(d.firstPromotionIcon, "A");
    EXPECT_EQ(d.secondPromotionIcon, "B");
    EXPECT_EQ(d.Day, 29);
    EXPECT_EQ(d.Month, 2);
    EXPECT_EQ(d.Year, 2028);
}

struct BadCase {
    const char* section;
    const char* field;
};

class BadDecorations : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadDecorations, StopStartUpNamingTheField) {
    try {
        DecorationSettings::parse(withDecorations(GetParam().section));
        // Reached only when parse accepts the section. An exception of another type is not caught
        // here and fails the test as well.
        FAIL() << "accepted " << GetParam().section;
    } catch (const SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().field), std::string::npos) << e.what();
    }
}

// Each section breaks one rule: first icon missing, second icon the same as the first, 31 April,
// month 13. The rest of it is valid, so the error has to be about the named field.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadDecorations,
    ::testing::Values(
        BadCase{
            R"({"secondPromotionIcon": "B", "releaseDate": {"Day": 1, "Month": 1, "Year": 2026}})",
            "firstPromotionIcon"},
        BadCase{R"({"firstPromotionIcon": "A", "secondPromotionIcon": "A",
                    "releaseDate": {"Day": 1, "Month": 1, "Year": 2026}})",
                "secondPromotionIcon"},
        BadCase{R"({"firstPromotionIcon": "A", "secondPromotionIcon": "B",
                    "releaseDate": {"Day": 31, "Month": 4, "Year": 2026}})",
                "releaseDate.Day"},
        BadCase{R"({"firstPromotionIcon": "A", "secondPromotionIcon": "B",
                    "releaseDate": {"Day": 1, "Month": 13, "Year": 2026}})",
                "releaseDate.Month"}));

TEST(DecorationSettingsTest, TheShippedAndTestSettingsBothHaveTheSection) {
    for (const char* file : {"/data/config.json", "/tests/data/config.test.json"}) {
        const DecorationSettings d =
            DecorationSettings::parse(Settings::load(std::string(RR_SOURCE_DIR) + file));
        EXPECT_FALSE(d.firstPromotionIcon.empty()) << file;
    }
}

} // namespace
