/*
 * Checks how the play services section of the settings is parsed, handed to the manager and
 * rejected when it is wrong. The real settings files must give 23 achievements and a leaderboard
 * with distinct ids, while the bad cases are assembled as JSON text by two small helpers, so each
 * differs from a valid section in one respect.
 */
#include "ServicesFixture.h"

#include <set>
#include <string>

namespace rr {
namespace {

std::string section(const std::string& playGames) {
    return R"({"playGames": )" + playGames + "}";
}

// Builds a JSON array of count entries with the ids a1, a2 and so on, where firstId replaces the
// first. For example, achievements(2, "lb") gives the ids "lb" and "a2".
std::string achievements(int count, const std::string& firstId = "a1") {
    std::string list = "[";
    for (int i = 1; i <= count; ++i) {
        const std::string id = i == 1 ? firstId : "a" + std::to_string(i);
        list += (i > 1 ? "," : "") + std::string(R"({"id": ")") + id + R"(", "name": "N"})";
    }
    return list + "]";
}

TEST(PlayGamesSettingsTest, TheShippedAndTestSettingsHoldTwentyThreeDistinctIds) {
    for (const char* file : {"data/config.json", "tests/data/config.test.json"}) {
        SCOPED_TRACE(file);
        const PlayGamesSettings s =
            PlayGamesSettings::parse(Settings::load(std::filesystem::path(RR_SOURCE_DIR) / file));
        ASSERT_EQ(s.catalogue.achievements.size(), 23u);
        // A set drops repeats, so the leaderboard and 23 achievements reach 24 only if no id is
        // shared.
        std::set<std::string> ids{s.ids.leaderboard_total_score()};
        for (const std::string& id : s.ids.achievements())
            ids.insert(id);
        EXPECT_EQ(ids.size(), 24u);
        EXPECT_EQ(s.ids.achievement_tutorial_complete(), s.catalogue.achievements[0].id);
        EXPECT_EQ(s.ids.achievement_complete_level_20(), s.catalogue.achievements[22].id);
        EXPECT_EQ(s.catalogue.achievements[2].name, "Pick 1 gift box in city drive mode");
    }
}

TEST(PlayGamesSettingsTest, ApplyFillsTheManagersIds) {
    const PlayGamesSettings s = testPlayGamesSettings();
    GPGManager manager;
    s.applyTo(manager);
    EXPECT_EQ(manager.LeaderboardID, s.catalogue.leaderboard.id);
    // The manager's ids are matched by position, so the catalogue's order decides which
    // achievement each number stands for.
    for (std::size_t i = 0; i < 23; ++i)
        EXPECT_EQ(manager.AchievementIDs[i], s.catalogue.achievements[i].id);
}

TEST(PlayGamesSettingsTest, ABadSectionStopsStartUpNamingTheField) {
    const std::string board = R"({"id": "lb", "name": "Total score"})";
    struct Case {
        std::string text;
        std::string field;
    };
    // The last two cases are repeated ids. "a2" as the first id clashes with the second entry, so
    // the error names index 1, where the repeat turns up; "lb" clashes with the leaderboard
    // already at index 0.
    const Case cases[] = {
        {"{}", "playGames"},
        {section(R"({"achievements": )" + achievements(23) + "}"), "playGames.leaderboard"},
        {section(R"({"leaderboard": )" + board + R"(, "achievements": )" + achievements(22) + "}"),
         "playGames.achievements"},
        {section(R"({"leaderboard": )" + board + R"(, "achievements": )" + achievements(23, "") +
                 "}"),
         "playGames.achievements[0].id"},
        {section(R"({"leaderboard": )" + board + R"(, "achievements": )" + achievements(23, "a2") +
                 "}"),
         "playGames.achievements[1].id"},
        {section(R"({"leaderboard": )" + board + R"(, "achievements": )" + achievements(23, "lb") +
                 "}"),
         "playGames.achievements[0].id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            PlayGamesSettings::parse(Settings::fromText(c.text, "config.json"));
            // Reached only when parse returns without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const SettingsError& e) {
            // Only the field's path is looked for, so the rest of the message may be reworded
            // freely.
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace rr
