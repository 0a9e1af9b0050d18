#pragma once

// The play-games settings of the deployment, the "playGames" section of data/config.json:
//   leaderboard    { id: text, name: text }     the one leaderboard (the players' total score)
//   achievements   23 x { id: text, name: text } in the game's order: entry n is the achievement
//                                                that UnlockAchievment(n + 1) reports
// Every id and name must be a non-empty text, and no two ids may be equal. A wrong or missing
// field throws SettingsError naming it.

#include "platform/social/PlayGamesCatalogue.h"
#include "services/GPGSIds.h"

namespace rr {

class GPGManager;
class Settings;

struct PlayGamesSettings {
    GPGSIds ids;
    // The same ids with the names the services' screens show.
    PlayGamesCatalogue catalogue;

    static PlayGamesSettings parse(const Settings& settings);
    // Sets the manager's LeaderboardID and AchievementIDs (the scene set-up calls it).
    void applyTo(GPGManager& manager) const;
};

} // namespace rr
