// The real game, killed with SIGKILL in the middle of a busy session, must leave a store that
// holds every commit whose "committed" line it had logged, plus at most the one in flight, whole
// or not at all. Each kill prints its seed; RR_CRASH_SEED=S replays from seed S (kill n of this
// run uses S + n), and tools/crash-kills runs many.
#include "platform/store/KeyValueStore.h"
#include "tests/durability/CommitLog.h"
#include "tests/durability/GameProcess.h"
#include "tests/durability/StoreFile.h"
#include "tests/store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

namespace rr::durability {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKillsInCheck = 10;
// The busy session commits some 25 times a round (a purchase, upgrades, paint, a race and its
// claim, free-cash videos, five scene loads), a round taking a second or two: a kill after at
// most this many commits lands within its first rounds, in a few seconds in either build.
// RR_CRASH_MOST_COMMITS widens it (tools/crash-kills reaches five rounds).
constexpr int kMostCommitsBeforeKill = 30;
constexpr int kMostDelayMs = 40;

std::uint64_t firstSeed() {
    static const std::uint64_t seed = []() -> std::uint64_t {
        if (const char* text = std::getenv("RR_CRASH_SEED"); text && *text)
            return std::strtoull(text, nullptr, 10);
        return static_cast<std::uint64_t>(std::random_device{}()) % 1000000;
    }();
    return seed;
}

int mostCommitsBeforeKill() {
    const char* text = std::getenv("RR_CRASH_MOST_COMMITS");
    const int most = text && *text ? std::atoi(text) : kMostCommitsBeforeKill;
    return most > 0 ? most : kMostCommitsBeforeKill;
}

struct KillPlan {
    std::uint64_t seed = 0;
    int commits = 0; // committed lines to read before the kill
    int delayMs = 0; // then this long, still reading, before it
};

KillPlan planFor(std::uint64_t seed) {
    std::mt19937_64 random(seed);
    KillPlan plan;
    plan.seed = seed;
    plan.commits = std::uniform_int_distribution<int>(1, mostCommitsBeforeKill())(random);
    plan.delayMs = std::uniform_int_distribution<int>(0, kMostDelayMs)(random);
    return plan;
}

GameProcess::Launch busySession(const fs::path& dir, std::uint64_t seed) {
    const fs::path source = RR_SOURCE_DIR;
    GameProcess::Launch launch;
    launch.args = {RR_GAME_BINARY, "--headless",
                   "--log-level",  "debug",
                   "--store",      (dir / "progress.db").string(),
                   "--config",     (source / "tests/data/config.test.json").string(),
                   "--seed",       std::to_string(seed),
                   "--script",     (source / "tests/durability/busy-session.rrs").string()};
    launch.env = {{"XDG_DATA_HOME", (dir / "data").string()},
                  {"XDG_CONFIG_HOME", (dir / "config").string()},
                  {"XDG_CACHE_HOME", (dir / "cache").string()},
                  {"HOME", dir.string()}};
    launch.stdoutFile = dir / "stdout.txt";
    return launch;
}

// Runs the session and kills it as planned; the log read, line by line, goes into the log.
::testing::AssertionResult killAsPlanned(const KillPlan& plan, const fs::path& dir,
                                         CommitLog& log) {
    GameProcess game(busySession(dir, plan.seed));
    if (!game.started())
        return ::testing::AssertionFailure() << "the game did not start";
    const auto giveUp = Clock::now() + std::chrono::seconds(120);
    std::size_t committed = 0;
    while (committed < static_cast<std::size_t>(plan.commits)) {
        const auto line = game.readLine(giveUp);
        if (!line)
            return ::testing::AssertionFailure()
                   << "the session ended or stalled after " << committed << " commits";
        if (!log.take(*line))
            return ::testing::AssertionFailure() << log.error();
        committed = log.commits();
    }
    const auto killAt = Clock::now() + std::chrono::milliseconds(plan.delayMs);
    while (auto line = game.readLine(killAt))
        if (!log.take(*line))
            return ::testing::AssertionFailure() << log.error();
    game.kill();
    std::vector<std::string> rest; // what the game wrote before it died
    const int status = game.wait(rest);
    for (const std::string& line : rest)
        if (!log.take(line))
            return ::testing::AssertionFailure() << log.error();
    if (GameProcess::exitCode(status) != -SIGKILL)
        return ::testing::AssertionFailure()
               << "the game ended by itself (" << GameProcess::exitCode(status)
               << ") before the kill";
    return ::testing::AssertionSuccess();
}

StoreState withFlight(const CommitLog& log) {
    StoreState state = log.committed();
    for (const auto& [key, value] : log.inFlight()->writes)
        state.insert_or_assign(key, value);
    return state;
}

// The store as the game itself opens it next time: no damage found, the same values.
std::string reopenedDifferences(const fs::path& file, const StoreState& onDisk) {
    KeyValueStore::OpenResult opened = KeyValueStore::open(file);
    if (opened.status != KeyValueStore::OpenStatus::Opened)
        return "the game's store did not open it cleanly (status " +
               std::to_string(static_cast<int>(opened.status)) + ")";
    const KeyValueStore& store = *opened.store;
    StoreState seen;
    for (const auto& [key, value] : onDisk) {
        KeyValueStore::Type type{};
        if (!store.typeOf(key, type))
            continue;
        LoggedValue read;
        if (type == KeyValueStore::Type::Int) {
            read.number = store.getInt(key);
        } else if (type == KeyValueStore::Type::Float) {
            read.type = LoggedValue::Type::Float;
            read.number = std::bit_cast<std::uint32_t>(store.getFloat(key));
        } else {
            read = LoggedValue::ofText(store.getText(key));
        }
        seen.emplace(key, read);
    }
    if (store.size() != onDisk.size())
        return "the game's store holds " + std::to_string(store.size()) + " keys, the file " +
               std::to_string(onDisk.size());
    return differences(onDisk, seen);
}

class CrashKill : public ::testing::TestWithParam<int> {};

TEST_P(CrashKill, LeavesEveryCommittedFrameAndNothingHalfWritten) {
    const KillPlan plan = planFor(firstSeed() + static_cast<std::uint64_t>(GetParam()));
    std::cout << "kill seed " << plan.seed << ": after " << plan.commits << " commits and "
              << plan.delayMs << " ms (replay: RR_CRASH_SEED=" << plan.seed
              << " RR_CRASH_MOST_COMMITS=" << mostCommitsBeforeKill()
              << " test_durability --gtest_filter='Kills/CrashKill.*/0')" << std::endl;
    storetest::TempDir dir;
    const fs::path file = dir / "progress.db";
    CommitLog log;
    ASSERT_TRUE(killAsPlanned(plan, dir.path(), log)) << "seed " << plan.seed;

    ASSERT_EQ(StoreFile::integrity(file), "ok") << "seed " << plan.seed;
    StoreState onDisk;
    std::string error;
    ASSERT_TRUE(StoreFile::read(file, onDisk, error)) << error << "; seed " << plan.seed;
    const std::string withoutFlight = differences(log.committed(), onDisk);
    const bool landed = log.inFlight() && differences(withFlight(log), onDisk).empty();
    EXPECT_TRUE(withoutFlight.empty() || landed)
        << "seed " << plan.seed << ": after " << log.commits() << " commits"
        << (log.inFlight() ? " and one in flight" : "") << ", the file differs: " << withoutFlight;
    EXPECT_EQ(reopenedDifferences(file, onDisk), "") << "seed " << plan.seed;
    std::cout << "kill seed " << plan.seed << ": " << log.commits() << " commits (" << log.writes()
              << " writes) read; "
              << (log.inFlight()
                      ? (landed ? "the one in flight landed" : "the one in flight did not land")
                      : "none in flight")
              << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Kills, CrashKill, ::testing::Range(0, kKillsInCheck));

} // namespace
} // namespace rr::durability
