// The real game on a store it cannot use as it stands: it starts, keeps a damaged file aside,
// plays a short session (garage, a purchase, quit with 0) and says what happened in exactly one
// warning line about the store.
#include "platform/store/KeyValueStore.h"
#include "tests/durability/GameProcess.h"
#include "tests/durability/StoreFile.h"
#include "tests/store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rr::durability {
namespace {

namespace fs = std::filesystem;
using storetest::readBytes;
using storetest::writeBytes;

constexpr uid_t kNobody = 65534;

struct Session {
    int exitCode = -1;
    std::vector<std::string> storeWarnings; // "[warn] store: ..." lines
    std::string output;                     // the script's transcript
    std::string log;
};

// The short session on dir/store/progress.db, with whatever the case changes in the launch.
Session playShortSession(const fs::path& dir,
                         const std::function<void(GameProcess::Launch&)>& tweak) {
    const fs::path source = RR_SOURCE_DIR;
    const fs::path home = dir / "home";
    fs::create_directories(home);
    fs::permissions(home, fs::perms::all); // the unprivileged case runs there too
    GameProcess::Launch launch;
    launch.args = {RR_GAME_BINARY, "--headless",
                   "--log-level",  "info",
                   "--store",      (dir / "store" / "progress.db").string(),
                   "--config",     (source / "tests/data/config.test.json").string(),
                   "--script",     (source / "tests/durability/short-session.rrs").string()};
    launch.env = {{"XDG_DATA_HOME", (home / "data").string()},
                  {"XDG_CONFIG_HOME", (home / "config").string()},
                  {"XDG_CACHE_HOME", (home / "cache").string()},
                  {"HOME", home.string()}};
    launch.stdoutFile = home / "stdout.txt";
    if (tweak)
        tweak(launch);
    GameProcess game(launch);
    Session session;
    std::vector<std::string> lines;
    session.exitCode = GameProcess::exitCode(game.wait(lines));
    for (const std::string& line : lines) {
        session.log += line + "\n";
        if (line.starts_with("[warn] store:"))
            session.storeWarnings.push_back(line);
    }
    session.output = readBytes(launch.stdoutFile);
    return session;
}

// A store made by the game itself, closed as a player's quit closes it.
void realStore(const fs::path& dir) {
    fs::create_directories(dir / "store");
    const Session first = playShortSession(dir, {});
    ASSERT_EQ(first.exitCode, 0) << first.output << first.log;
}

// A store holding a marker the session prints, to show the game could still read it.
void markedStore(const fs::path& dir) {
    fs::create_directories(dir / "store");
    auto store = storetest::openOk(dir / "store" / "progress.db");
    store->setText("Marker", "kept from before");
    store->setInt("earn", 1234);
}

std::int64_t intIn(const fs::path& file, const std::string& key) {
    StoreState state;
    std::string error;
    if (!StoreFile::read(file, state, error) || !state.contains(key))
        return -1;
    return state.at(key).number;
}

// ---- damaged files: moved aside whole, a new store holds the session's purchase ----

struct Damage {
    const char* name;
    bool fromRealStore;
    std::function<std::string(const std::string& realBytes)> bytes;
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class DamagedStore : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsKeptAsideAndTheGamePlaysOn) {
    storetest::TempDir dir;
    const fs::path file = dir / "store" / "progress.db";
    std::string real;
    if (GetParam().fromRealStore) {
        ASSERT_NO_FATAL_FAILURE(realStore(dir.path()));
        real = readBytes(file);
        fs::remove(file);
    }
    fs::create_directories(dir / "store");
    const std::string damaged = GetParam().bytes(real);
    writeBytes(file, damaged);

    const Session session = playShortSession(dir.path(), {});
    EXPECT_EQ(session.exitCode, 0) << session.output << session.log;
    ASSERT_EQ(session.storeWarnings.size(), 1u) << session.log;
    EXPECT_NE(session.storeWarnings[0].find("was damaged"), std::string::npos)
        << session.storeWarnings[0];
    // The damaged file, and beside it any -wal and -shm that went with it.
    auto aside = storetest::namesStartingWith(dir / "store", "progress.db.damaged-");
    std::erase_if(aside, [](const std::string& name) {
        return name.ends_with("-wal") || name.ends_with("-shm");
    });
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(storetest::sameBytes(readBytes(dir / "store" / aside[0]), damaged));
    EXPECT_NE(session.storeWarnings[0].find(aside[0]), std::string::npos)
        << "the line names where the old file went";
    EXPECT_EQ(StoreFile::integrity(file), "ok");
    EXPECT_EQ(intIn(file, "UnlockVehical1"), 1);
    EXPECT_EQ(intIn(file, "earn"), 2000);
}

std::string randomBytes(std::size_t size) {
    std::mt19937 random(20261223);
    std::string out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(random());
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Game, DamagedStore,
    ::testing::Values(
        Damage{"RandomBytes", false, [](const std::string&) { return randomBytes(24 * 1024); }},
        // Cut inside its pages, as a copy interrupted half-way leaves it.
        Damage{"TruncatedRealStore", true,
               [](const std::string& real) { return real.substr(0, real.size() / 2 + 100); }},
        Damage{"TextFile", false,
               [](const std::string&) {
                   return std::string("Ramp Rush progress\ncoins: 5000\nstars: 20\n");
               }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- places that cannot be written: the old progress is read, the session plays from memory ----

// The store's folder and everything in it, byte for byte.
storetest::Snapshot storeFolder(const storetest::TempDir& dir) {
    storetest::Snapshot out;
    for (const auto& [name, bytes] : dir.snapshot())
        if (name.starts_with("store"))
            out.emplace_back(name, bytes);
    return out;
}

void expectPlayedFromMemory(const Session& session, const char* said) {
    EXPECT_EQ(session.exitCode, 0) << session.output << session.log;
    EXPECT_NE(session.output.find("Marker = kept from before"), std::string::npos)
        << "the progress on disk was not read: " << session.output;
    ASSERT_EQ(session.storeWarnings.size(), 1u) << session.log;
    EXPECT_NE(session.storeWarnings[0].find(said), std::string::npos) << session.storeWarnings[0];
}

// Whether nobody can reach the game, its data and the test's folder: a checkout under a
// private home folder (mode 700) keeps it out, and then the case cannot be played.
bool nobodyCanReach(const fs::path& dir) {
    const pid_t child = ::fork();
    if (child == 0) {
        const fs::path source = RR_SOURCE_DIR;
        const bool ok =
            ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 &&
            ::access(RR_GAME_BINARY, X_OK) == 0 &&
            ::access((source / "data" / "config.json").c_str(), R_OK) == 0 &&
            ::access((source / "tests/durability/short-session.rrs").c_str(), R_OK) == 0 &&
            ::access(dir.c_str(), X_OK) == 0;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Root passes every permission bit, so as root the game runs as nobody here; anyone else is
// stopped by the bits themselves.
TEST(UnwritableStore, AReadOnlyFolderIsReadAndPlayedFromMemory) {
    storetest::TempDir dir;
    const bool asRoot = ::geteuid() == 0;
    if (asRoot && !nobodyCanReach(dir.path()))
        GTEST_SKIP() << "the unprivileged user cannot reach " << RR_GAME_BINARY << " or "
                     << RR_SOURCE_DIR << " (a private folder on the way)";
    markedStore(dir.path());
    // Copied from elsewhere: no lock file from an earlier run either.
    fs::remove(dir / "store" / "progress.db.lock");
    fs::permissions(dir / "store", fs::perms::owner_write, fs::perm_options::remove);
    const auto before = storeFolder(dir);

    const Session session = playShortSession(dir.path(), [asRoot](GameProcess::Launch& launch) {
        if (asRoot)
            launch.runAs = kNobody;
    });
    expectPlayedFromMemory(session, "cannot write to");
    EXPECT_TRUE(storetest::sameFiles(storeFolder(dir), before));
}

// A small filesystem filled to the last block, where this machine lets the test mount one;
// otherwise a file size limit on the game, which makes every write that grows a file fail the
// way a full disk fails it.
class FullDisk {
  public:
    // RR_FULL_DISK=limit takes the file size limit even where a mount would work.
    explicit FullDisk(const fs::path& folder) : folder(folder) {
        const char* way = std::getenv("RR_FULL_DISK");
        mounted = !(way && std::string_view(way) == "limit") &&
                  ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    ~FullDisk() {
        if (mounted)
            ::umount2(folder.c_str(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Puts the store in and fills what is left.
    void fill(const std::string& storeBytes) {
        writeBytes(folder / "progress.db", storeBytes);
        if (!mounted)
            return;
        std::FILE* filler = std::fopen((folder / "filler").c_str(), "wb");
        const std::string block(4096, 'f');
        while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
               std::fflush(filler) == 0) {
        }
        std::fputc('f', filler); // the last bytes of the last block
        std::fclose(filler);
    }
    void makeRoom() { fs::remove(folder / "filler"); }
    bool isMounted() const { return mounted; }

  private:
    fs::path folder;
    bool mounted = false;
};

TEST(UnwritableStore, AFullDiskIsReadAndPlayedFromMemory) {
    storetest::TempDir dir;
    markedStore(dir.path());
    const std::string storeBytes = readBytes(dir / "store" / "progress.db");
    fs::remove_all(dir / "store");
    fs::create_directories(dir / "store");
    FullDisk disk(dir / "store");
    disk.fill(storeBytes);
    std::cout << "full disk: " << (disk.isMounted() ? "a filled 256 KB tmpfs" : "a file size limit")
              << std::endl;

    const Session session = playShortSession(dir.path(), [&](GameProcess::Launch& launch) {
        if (!disk.isMounted())
            launch.fileSizeLimit = static_cast<long long>(storeBytes.size());
    });
    expectPlayedFromMemory(session, "cannot write to");
    disk.makeRoom(); // for the check's own reading, which needs the -shm too
    EXPECT_EQ(StoreFile::integrity(dir / "store" / "progress.db"), "ok");
    EXPECT_TRUE(storetest::sameBytes(readBytes(dir / "store" / "progress.db"), storeBytes));
}

// The player is told, on the garage's main page, and closes the notice there; headless the
// same text is in the log.
TEST(UnwritableStore, AFullDiskIsToldToThePlayer) {
    storetest::TempDir dir;
    markedStore(dir.path());
    const std::string storeBytes = readBytes(dir / "store" / "progress.db");
    fs::remove_all(dir / "store");
    fs::create_directories(dir / "store");
    FullDisk disk(dir / "store");
    if (!disk.isMounted())
        GTEST_SKIP() << "the notice names a full disk only where one can be mounted";
    disk.fill(storeBytes);
    const Session session = playShortSession(dir.path(), [](GameProcess::Launch& launch) {
        launch.args.back() = std::string(RR_SOURCE_DIR) + "/tests/durability/notice-session.rrs";
    });
    EXPECT_EQ(session.exitCode, 0) << session.output << session.log;
    EXPECT_NE(session.log.find("[warn] saving: Progress is not being saved: the disk is full."),
              std::string::npos)
        << session.log;
}

// ---- a write failure injected into the game: the frame's writes wait and land later ----

TEST(UnwritableStore, FailedWritesAreRetriedUntilTheyLand) {
    storetest::TempDir dir;
    markedStore(dir.path());
    const Session session = playShortSession(dir.path(), [](GameProcess::Launch& launch) {
        launch.env["LD_PRELOAD"] = RR_WRITE_FAULT_LIBRARY;
        launch.env["RR_WRITE_FAULT_PATH"] = "/progress.db-wal";
        // The first commits of the session fail, whole, and are retried at each frame's end.
        launch.env["RR_WRITE_FAULT_COUNT"] = "20";
        // A sanitizer runtime must come first in the list of libraries; the preload is ours.
        const char* asan = std::getenv("ASAN_OPTIONS");
        launch.env["ASAN_OPTIONS"] =
            std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0";
    });
    EXPECT_EQ(session.exitCode, 0) << session.output << session.log;
    ASSERT_EQ(session.storeWarnings.size(), 1u) << session.log;
    EXPECT_NE(session.storeWarnings[0].find("could not write"), std::string::npos)
        << session.storeWarnings[0];
    EXPECT_NE(session.log.find("writes reach"), std::string::npos) << session.log;
    const fs::path file = dir / "store" / "progress.db";
    EXPECT_EQ(StoreFile::integrity(file), "ok");
    EXPECT_EQ(intIn(file, "UnlockVehical1"), 1);
    EXPECT_EQ(intIn(file, "earn"), 2000);
}

} // namespace
} // namespace rr::durability
