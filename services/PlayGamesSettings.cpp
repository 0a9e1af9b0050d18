/*
 * Reads the "playGames" section into a list of ids and a catalogue with names, and copies the ids
 * into a GPGManager. parse takes the leaderboard first and then the achievements in order, filling
 * both forms from the same entries so that they agree. A value that breaks a rule ends in a fail
 * call on its node.
 */
#include "services/PlayGamesSettings.h"

#include "platform/app/Settings.h"
#include "services/GPGManager.h"

#include <set>

namespace rr {

namespace {
PlayGamesCatalogue::Entry entryAt(const Settings::Node& node) {
    PlayGamesCatalogue::Entry entry;
    entry.id = node.text("id");
    if (entry.id.empty())
        node.fail("id", "a non-empty id");
    entry.name = node.text("name");
    if (entry.name.empty())
        node.fail("name", "a non-empty name");
    return entry;
}
} // namespace

PlayGamesSettings PlayGamesSettings::parse(const Settings& settings) {
    const Settings::Node section = settings.top().child("playGames");
    PlayGamesSettings out;
    out.catalogue.leaderboard = entryAt(section.child("leaderboard"));
    if (section.arraySize("achievements") != GPGSIds::achievementCount)
        section.fail("achievements", "a list of 23 achievements");
    std::array<std::string, GPGSIds::count> ids;
    // Starting the set with the leaderboard's id lets one insert test catch both a repeated
    // achievement id and one that equals the leaderboard's.
    std::set<std::string> seen{out.catalogue.leaderboard.id};
    for (std::size_t i = 0; i < GPGSIds::achievementCount; ++i) {
        const Settings::Node item = section.arrayItem("achievements", i);
        PlayGamesCatalogue::Entry entry = entryAt(item);
        if (!seen.insert(entry.id).second)
            item.fail("id", "an id that no other achievement or the leaderboard has");
        // The id is copied before the entry is moved into the catalogue; after the move its text
        // could no longer be relied on.
        ids[i] = entry.id;
        out.catalogue.achievements.push_back(std::move(entry));
    }
    // Index 23 is the last slot, where leaderboard_total_score reads.
    ids[GPGSIds::achievementCount] = out.catalogue.leaderboard.id;
    out.ids = GPGSIds(std::move(ids));
    return out;
}

void PlayGamesSettings::applyTo(GPGManager& manager) const {
    manager.LeaderboardID = ids.leaderboard_total_score();
    manager.AchievementIDs = ids.achievements();
}

} // namespace rr
