/*
 * Checks how the freeMode section of a settings text turns into countdown and reward lists, and
 * which error text a bad section gives. Each case wraps its section in a small JSON document named
 * c.json, parses it, and compares either the lists or the whole message, which carries the file
 * name, the path of the field and, for a bad element, its index.
 */
#include "platform/app/Settings.h"
#include "race/FreeModeSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace rr {
namespace {

std::string errorOf(const std::string& section) {
    try {
        // A section that parses by mistake falls through to "(no error)", which matches none of
        // the expected messages, so its case fails.
        FreeModeSettings::parse(Settings::fromText("{\"freeMode\": " + section + "}", "c.json"));
    } catch (const SettingsError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(FreeDriveSettings, ReadsTheCountdownsAndTheRewardChoices) {
    const FreeModeSettings s = FreeModeSettings::parse(Settings::fromText(
        R"({"freeMode": {"countdowns": [20, 30.5, 45], "coins": [500, 1000, 1500],
            "stars": [1, 2, 3], "score": [50, 100, 200]}})",
        "c.json"));
    EXPECT_EQ(s.countdowns, (std::vector<float>{20.0f, 30.5f, 45.0f}));
    EXPECT_EQ(s.coins, (std::vector<int>{500, 1000, 1500}));
    EXPECT_EQ(s.stars, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.score, (std::vector<int>{50, 100, 200}));
}

TEST(FreeDriveSettings, AWrongFieldStopsStartUpNamingIt) {
    // Valid reward lists: in the cases built on them only the countdowns can be at fault.
    const std::string good = R"("coins": [5, 10, 15], "stars": [1, 2, 3], "score": [5, 10, 20])";
    const struct {
        std::string section;
        const char* message;
    } cases[] = {
        {"{" + good + "}", "c.json: freeMode.countdowns: expected an array"},
        {R"({"countdowns": [20, 30], )" + good + "}",
         "c.json: freeMode.countdowns: expected an array of 3 countdowns in seconds"},
        {R"({"countdowns": [20, 0, 45], )" + good + "}",
         "c.json: freeMode.countdowns[1]: expected a number of seconds above 0 and at most 3600"},
        {R"({"countdowns": [20, 30, 45], "coins": [5, 10, 1.5], "stars": [1, 2, 3],
             "score": [5, 10, 20]})",
         "c.json: freeMode.coins[2]: expected a whole number from 1 to 1000000"},
        {R"({"countdowns": [20, 30, 45], "coins": [5, 10, 15], "stars": [1, -2, 3],
             "score": [5, 10, 20]})",
         "c.json: freeMode.stars[1]: expected a whole number from 1 to 1000000"},
        {"[]", "c.json: freeMode: expected an object"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.section), c.message) << c.section;
}

} // namespace
} // namespace rr
