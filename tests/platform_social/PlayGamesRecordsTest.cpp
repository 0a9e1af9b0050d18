/*
 * Exercises PlayGamesRecords against real files on disk: sign-in state, best scores and
 * achievement progress. The fixture gives each test its own empty folder and a file path inside it
 * that does not exist yet. Most tests write through one handle, let it go, then open the same path
 * again, so the values they check must have come from the file and not from memory. The others
 * look at the raw file header, at a file full of junk and at a path where no file can be made.
 */
#include "platform/social/PlayGamesRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace rr {
namespace {

class RecordsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id plus test name keeps tests running in parallel processes out of each other's
        // folders. Ids get reused, so a folder left by a killed run is removed before this one is
        // created.
        dir = std::filesystem::temp_directory_path() /
              ("rr-playgames-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = dir / "progress.playgames.db";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::filesystem::path file;
};

TEST_F(RecordsFile, EverythingSurvivesAReopen) {
    {
        auto records = PlayGamesRecords::open(file);
        ASSERT_TRUE(records->persistent());
        EXPECT_FALSE(records->signedIn());
        records->setSignedIn(true);
        EXPECT_TRUE(records->submitScore("board", 4200));
        EXPECT_TRUE(records->reportProgress("ach-1", 100.0));
        EXPECT_TRUE(records->reportProgress("ach-2", 40.0));
    }
    auto again = PlayGamesRecords::open(file);
    EXPECT_TRUE(again->signedIn());
    EXPECT_EQ(again->bestScore("board"), 4200);
    EXPECT_TRUE(again->unlocked("ach-1"));
    EXPECT_DOUBLE_EQ(again->progress("ach-2"), 40.0);
    EXPECT_FALSE(again->unlocked("ach-2"));
    EXPECT_EQ(again->bestScore("other"), std::nullopt);
}

// The file's change counter (bytes 24-27 of its header, big-endian) counts the transactions
// that wrote it: a new file is made in one, and opening it again writes nothing.
std::uint32_t changeCounter(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[28] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // Bytes 0, 0, 0, 2 give 2. The first byte is widened before its shift because 128 or more
    // moved up 24 bits would not fit a signed int. A file that cannot be read leaves the zeroed
    // header, hence 0.
    return static_cast<std::uint32_t>(header[24]) << 24 | header[25] << 16 | header[26] << 8 |
           header[27];
}

TEST_F(RecordsFile, ANewFileIsMadeInOneTransactionAndReopeningWritesNothing) {
    PlayGamesRecords::open(file).reset();
    EXPECT_EQ(changeCounter(file), 1u);
    auto again = PlayGamesRecords::open(file);
    ASSERT_TRUE(again->persistent());
    EXPECT_EQ(changeCounter(file), 1u);
    again->setSignedIn(true);
    // Read while the handle is still open, so the change must be in the file once the setter
    // returns.
    EXPECT_EQ(changeCounter(file), 2u);
}

TEST_F(RecordsFile, KeepsTheBestScoreAndNeverLowersProgress) {
    auto records = PlayGamesRecords::open(file);
    EXPECT_TRUE(records->submitScore("board", 900));
    EXPECT_FALSE(records->submitScore("board", 300));
    EXPECT_FALSE(records->submitScore("board", 900));
    // Cut to 32 bits this would be 705032704, which still beats 900; only the exact comparison
    // after the reopen would show the loss.
    EXPECT_TRUE(records->submitScore("board", 5'000'000'000LL)); // the leaderboard is 64-bit
    records->reportProgress("ach", 100.0);
    records->reportProgress("ach", 10.0);
    // NaN compares false with every number, so an ordinary lower-than test would not turn it away.
    EXPECT_FALSE(records->reportProgress("ach", std::nan("")));
    records.reset();
    auto again = PlayGamesRecords::open(file);
    EXPECT_EQ(again->bestScore("board"), 5'000'000'000LL);
    EXPECT_TRUE(again->unlocked("ach"));
}

TEST_F(RecordsFile, IdsAreDataNeverSql) {
    const std::string hostile = "x'); DROP TABLE scores; --";
    {
        auto records = PlayGamesRecords::open(file);
        records->setSignedIn(true);
        records->submitScore(hostile, 7);
        records->reportProgress(hostile, 100.0);
        records->submitScore("board", 1);
    }
    auto again = PlayGamesRecords::open(file);
    EXPECT_EQ(again->bestScore(hostile), 7);
    EXPECT_EQ(again->bestScore("board"), 1);
    EXPECT_TRUE(again->unlocked(hostile));
}

TEST_F(RecordsFile, ADamagedFileIsKeptAsideAndANewOneStarted) {
    {
        std::ofstream junk(file, std::ios::binary);
        junk << std::string(4096, 'j');
    }
    auto records = PlayGamesRecords::open(file);
    EXPECT_TRUE(records->persistent());
    EXPECT_FALSE(records->signedIn());
    std::filesystem::path aside = file;
    // Appends to the file name itself, giving progress.playgames.db.damaged in the same folder.
    aside += ".damaged";
    EXPECT_TRUE(std::filesystem::exists(aside));
    records->submitScore("board", 5);
    records.reset();
    EXPECT_EQ(PlayGamesRecords::open(file)->bestScore("board"), 5);
}

TEST_F(RecordsFile, AFolderThatCannotHoldTheFileFallsBackToMemory) {
    const std::filesystem::path blocker = dir / "not-a-folder";
    // The temporary stream closes at the end of this statement, leaving a regular file where the
    // path below needs a folder.
    std::ofstream(blocker) << "x";
    auto records = PlayGamesRecords::open(blocker / "progress.playgames.db");
    EXPECT_FALSE(records->persistent());
    records->setSignedIn(true);
    EXPECT_TRUE(records->submitScore("board", 3));
    EXPECT_EQ(records->bestScore("board"), 3);
}

} // namespace
} // namespace rr
