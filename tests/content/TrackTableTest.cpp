#include "content/TrackHarness.h"
#include "content/TrackLibrary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace rr {
namespace {

// Every career level must be finishable by the autopilot, without a fall, by the slowest car as
// the player first gets it and by the fastest fully upgraded; and no level may be short enough
// to beat the first time grade. Prints the table of the eighty race times.
constexpr float slowestAllowed = 80.0f; // car 0
constexpr float quickestCar0 = 12.0f;
constexpr float quickestCar9 = 10.5f;

std::string cell(const TrackHarness::Result& r) {
    char text[40];
    if (r.finished)
        std::snprintf(text, sizeof text, "%6.1f s", r.time);
    else
        std::snprintf(text, sizeof text, "%6.1f s %s at piece %d", r.time,
                      r.fell ? "fell" : "stuck", r.piece);
    return text;
}

TEST(TrackTable, TheAutopilotFinishesEveryLevelWithTheSlowestAndTheFastestCar) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "eighty full races: run in the normal build only";
#endif
    const TrackLibrary library =
        TrackLibrary::load(std::filesystem::path(RR_SOURCE_DIR) / "data" / "tracks");
    std::printf("%-20s %-26s %-26s\n", "level", "car 0 (first run)", "car 9 (upgraded)");
    for (TrackMode mode : {TrackMode::Stunt, TrackMode::Impossible})
        for (int level = 0; level < TrackLibrary::levelsPerMode; ++level) {
            const std::string file = TrackLibrary::fileOf(mode, level).string();
            SCOPED_TRACE(file);
            const auto track = library.find(mode, level);
            const auto car0 = TrackHarness(track, TrackHarness::firstRunCar0()).run(120.0f);
            const auto car9 = TrackHarness(track, TrackHarness::upgradedCar9()).run(120.0f);
            std::printf("%-20s %-26s %-26s\n", file.c_str(), cell(car0).c_str(),
                        cell(car9).c_str());
            EXPECT_TRUE(car0.finished) << "car 0 " << cell(car0);
            EXPECT_TRUE(car9.finished) << "car 9 " << cell(car9);
            EXPECT_GE(car0.time, quickestCar0);
            EXPECT_LE(car0.time, slowestAllowed);
            EXPECT_GE(car9.time, quickestCar9);
        }
}

} // namespace
} // namespace rr
