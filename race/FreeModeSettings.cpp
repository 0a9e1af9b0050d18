/*
 * Reads the gift settings of free drive from the "freeMode" section and checks them one entry at a
 * time. parse() hands the section to one reader for the countdowns and to another, shared by
 * coins, stars and score, so a bad entry is reported by its field name and index, such as
 * coins[1].
 */
#include "race/FreeModeSettings.h"

#include "platform/app/Settings.h"

#include <string>

namespace rr {

namespace {
// A countdown must run (above 0) and stay a countdown a player waits out, not an hour.
constexpr double longestCountdown = 3600.0;
// Rewards are added to 32-bit totals; a single gift stays far below their range.
constexpr int largestReward = 1000000;

std::vector<float> countdownList(const Settings::Node& section) {
    std::vector<float> out;
    const std::string field = "countdowns";
    if (section.arraySize(field) != FreeModeSettings::choiceCount)
        section.fail(field, "an array of 3 countdowns in seconds");
    for (std::size_t i = 0; i < FreeModeSettings::choiceCount; ++i) {
        const nlohmann::json& v = section.raw().at(field).at(i);
        const std::string item = field + "[" + std::to_string(i) + "]";
        // The type test comes first, as get<double>() throws on a string. The limits are compared
        // as double, before the value is narrowed to float.
        if (!v.is_number() || v.get<double>() <= 0.0 || v.get<double>() > longestCountdown)
            section.fail(item, "a number of seconds above 0 and at most 3600");
        out.push_back(static_cast<float>(v.get<double>()));
    }
    return out;
}

std::vector<int> rewardList(const Settings::Node& section, const std::string& field) {
    std::vector<int> out;
    if (section.arraySize(field) != FreeModeSettings::choiceCount)
        section.fail(field, "an array of 3 rewards");
    for (std::size_t i = 0; i < FreeModeSettings::choiceCount; ++i) {
        const nlohmann::json& v = section.raw().at(field).at(i);
        const std::string item = field + "[" + std::to_string(i) + "]";
        // Compared as long long, so 3000000000 is refused here instead of wrapping when it is read
        // as an int below. A value written 500.0 is a floating-point number in JSON and fails the
        // first test.
        if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > largestReward)
            section.fail(item, "a whole number from 1 to 1000000");
        out.push_back(v.get<int>());
    }
    return out;
}
} // namespace

FreeModeSettings FreeModeSettings::parse(const Settings& settings) {
    const Settings::Node section = settings.top().child("freeMode");
    FreeModeSettings out;
    out.countdowns = countdownList(section);
    out.coins = rewardList(section, "coins");
    out.stars = rewardList(section, "stars");
    out.score = rewardList(section, "score");
    return out;
}

} // namespace rr
