// The busy session on a disk with little room: every commit it makes must reach the disk, with
// no warning, at every size the game's own files fit in.
#include "tests/durability/CommitLog.h"
#include "tests/durability/GameProcess.h"
#include "tests/durability/StoreFile.h"
#include "tests/store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sys/mount.h>

namespace rr::durability {
namespace {

namespace fs = std::filesystem;

// A tmpfs of the given size at folder, for the life of the object, where the machine allows it.
class SmallDisk {
  public:
    // The folder has to exist before anything can be mounted on it. A refused mount doesn't throw:
    // it leaves a plain directory and isMounted() false, so the caller must check before relying
    // on the size limit.
    SmallDisk(const fs::path& folder, const std::string& size) : folder(folder) {
        fs::create_directories(folder);
        mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    }
    ~SmallDisk() {
        // A lazy detach takes the mount out of the tree even while a file on it is still open.
        if (mounted)
            ::umount2(folder.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool isMounted() const { return mounted; }

  private:
    fs::path folder;
    bool mounted = false;
};

struct BusyRun {
    int exitCode = -1;
    // Counted apart from the commits the log completes, so one that began and never finished shows
    // as a gap between the two.
    std::size_t begun = 0; // commit begin lines
    CommitLog commits;
    std::vector<std::string> storeWarnings;
};

// The game's output and XDG folders go under home, so with a store on the small disk they take
// none of its room.
BusyRun playBusySession(const fs::path& home, const fs::path& store) {
    const fs::path source = RR_SOURCE_DIR;
    GameProcess::Launch launch;
    launch.args = {RR_GAME_BINARY, "--headless",
                   "--log-level",  "debug",
                   "--store",      store.string(),
                   "--config",     (source / "tests/data/config.test.json").string(),
                   "--script",     (source / "tests/durability/busy-session.rrs").string()};
    launch.env = {{"XDG_DATA_HOME", (home / "data").string()},
                  {"XDG_CONFIG_HOME", (home / "config").string()},
                  {"XDG_CACHE_HOME", (home / "cache").string()},
                  {"HOME", home.string()}};
    launch.stdoutFile = home / "stdout.txt";
    GameProcess game(launch);
    BusyRun run;
    std::vector<std::string> lines;
    // wait() returns once the log has ended, so the loop below sees all of it. A game ended by
    // SIGKILL gives -9 here.
    run.exitCode = GameProcess::exitCode(game.wait(lines));
    for (const std::string& line : lines) {
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(run.commits.take(line)) << run.commits.error();
        if (line.find("store commit ") != std::string::npos && line.find(" begin,") != line.npos)
            ++run.begun;
        if (line.starts_with("[warn] store:"))
            run.storeWarnings.push_back(line);
    }
    return run;
}

class SmallDiskSession : public ::testing::TestWithParam<const char*> {};

TEST_P(SmallDiskSession, EveryCommitReachesTheDisk) {
    storetest::TempDir dir;
    // Declared after dir, so it is unmounted before dir is destroyed.
    SmallDisk disk(dir / "disk", GetParam());
    if (!disk.isMounted())
        GTEST_SKIP() << "this machine does not let the test mount a tmpfs";
    const fs::path file = dir / "disk" / "progress.db";
    const BusyRun run = playBusySession(dir.path(), file);
    std::cout << GetParam() << " disk: " << run.commits.commits() << " of " << run.begun
              << " commits reached the disk" << std::endl;
    EXPECT_EQ(run.exitCode, 0);
    // Without this floor, a session that committed nothing would pass the next check as 0 == 0.
    EXPECT_GT(run.begun, 500u);
    EXPECT_EQ(run.commits.commits(), run.begun);
    // The message is evaluated only on failure, when front() has an element to return.
    EXPECT_TRUE(run.storeWarnings.empty()) << run.storeWarnings.front();
    StoreState onDisk;
    std::string error;
    ASSERT_TRUE(StoreFile::read(file, onDisk, error)) << error;
    // Matching counts don't prove matching contents, so the state built from the log is compared
    // with the rows read from the file.
    EXPECT_EQ(differences(run.commits.committed(), onDisk), "");
}

// The size doubles as the test's name suffix, as in EveryCommitReachesTheDisk/200k, so it may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Durability, SmallDiskSession, ::testing::Values("200k", "1m"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace rr::durability
