/*
 * Starts the whole game twice on the same files and checks that a score reported in the first run
 * is read back in the second.
 */
#include "app/Game.h"
#include "platform/runtime/Runtime.h"
#include "platform/social/LocalPlayGames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <unistd.h>

namespace rr {
namespace {

namespace fs = std::filesystem;

// The play-games records go wherever the progress store goes, and last from run to run.
TEST(GamePlayGames, KeepsItsRecordsBesideTheStoreAcrossRuns) {
    // The process id keeps test processes running side by side out of each other's folder.
    const fs::path dir =
        fs::temp_directory_path() / ("rr-game-playgames-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left.
    fs::remove_all(dir);
    fs::create_directories(dir);
    Options o;
    o.headless = true;
    o.configPath = std::string(RR_SOURCE_DIR) + "/tests/data/config.test.json";
    o.storePath = (dir / "run.db").string();
    std::ostringstream out, err;
    {
        Game game(o);
        ASSERT_EQ(game.start(out, err), std::nullopt) << err.str();
        LocalPlayGames* games = game.runtime().service<LocalPlayGames>();
        ASSERT_NE(games, nullptr);
        EXPECT_EQ(game.runtime().service<PlayGamesPlatform>(), games);
        games->store().setSignedIn(true);
        games->reportScore(321, games->catalogue().leaderboard.id, {});
        game.shutdown();
    }
    // The file takes its name from the store's: run.db gives run.playgames.db in the same folder.
    EXPECT_TRUE(fs::exists(dir / "run.playgames.db"));
    {
        Game game(o);
        ASSERT_EQ(game.start(out, err), std::nullopt) << err.str();
        LocalPlayGames* games = game.runtime().service<LocalPlayGames>();
        // Nothing signs in or reports a score in this run, so both values can only come from the
        // saved records.
        EXPECT_TRUE(games->authenticated());
        EXPECT_EQ(games->bestScore(), 321);
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace rr
