/*
 * Runs an AdManager against fake ad SDKs and checks when each network is started, which ids it
 * receives and how the release date is worked out. A test hands start() a table of sequences
 * written as {networks, failOver, skipFirst}, calls ShowSequence with an index into it and then
 * compares the fakes' counters and the shared shows ledger. Values the manager must have from the
 * beginning are set in the setup hook, which has to be assigned before start().
 */
#include "AdManagerFixture.h"

#include "platform/app/Log.h"

#include <array>
#include <ctime>

using namespace rr;
using namespace rr::testing;
using N = AdNetwork;

namespace {

using NetworkInitTest = AdManagerTest;

TEST_F(NetworkInitTest, ChartboostStartsLazilyWithTheConfiguredIdsAndCachesBothKinds) {
    AdManager& m = start({{{N::CHARTBOOST}, N::EMPTY, false}});
    EXPECT_FALSE(chartboost.initialized);
    chartboost.interstitialCached = false;
    m.ShowSequence(0);
    EXPECT_EQ(chartboost.initializations, 1);
    EXPECT_EQ(chartboost.appId, chartboostApp);
    EXPECT_EQ(chartboost.appSignature, chartboostSignature);
    // The first two entries come from starting the network; the third is the show attempt itself,
    // which found no interstitial cached and asked for one.
    EXPECT_EQ(chartboost.cacheRequests,
              (std::vector<std::string>{"interstitial Default", "rewarded Default",
                                        "interstitial Default"}));
    chartboost.interstitialCached = true;
    m.ShowSequence(0);
    EXPECT_EQ(shows, (ShowLedger{"Chartboost"}));
    EXPECT_EQ(chartboost.initializations, 1);
}

TEST_F(NetworkInitTest, TheIdsAreCopiedOnceAtCreation) {
    AdManager& m = start({{{N::VIDEOADS}, N::EMPTY, false}});
    EXPECT_TRUE(m.isInitialized());
    // The network has not started yet at this point, so a manager that read the field at start-up
    // of the SDK would pass on the new text.
    m.aSVideoAdsID = "changed later";
    m.ShowSequence(0);
    EXPECT_EQ(video.gameId, videoGame);
}

TEST_F(NetworkInitTest, TheVideoNetworkStartsLazilyAndNeverShowsWhereItIsNotSupported) {
    AdManager& m = start({{{N::VIDEOADS, N::VIDEOADSREWARDEDVIDEO}, N::EMPTY, false}});
    video.supported = false;
    for (int i = 0; i < 4; ++i)
        m.ShowSequence(0);
    EXPECT_TRUE(shows.empty());
    EXPECT_EQ(video.initializations, 0);

    // Support is asked again on a later request, not remembered from the refused ones, so the
    // network can still start now.
    video.supported = true;
    m.ShowSequence(0);
    m.ShowSequence(0);
    EXPECT_EQ(video.initializations, 1);
    EXPECT_EQ(video.gameId, videoGame);
    EXPECT_EQ(shows, (ShowLedger{"VideoAds", "VideoAds:rewardedVideo"}));
}

TEST_F(NetworkInitTest, ReleaseDateIsLocalMidnightAndGatesNothing) {
    setup = [](AdManager& m) {
        m.Day = 1;
        m.Month = 6;
        m.Year = 2026;
    };
    AdManager& m = start({{{N::CHARTBOOST}, N::EMPTY, false}});
    const std::time_t t = AdManager::Clock::to_time_t(m.releaseTime());
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 2026 reads as 126 and June as 5.
    EXPECT_EQ(local.tm_year, 126);
    EXPECT_EQ(local.tm_mon, 5);
    EXPECT_EQ(local.tm_mday, 1);
    EXPECT_EQ(local.tm_hour, 0);
    EXPECT_EQ(local.tm_min, 0);
    // The release instant itself counts as reached; one second earlier does not.
    EXPECT_TRUE(m.ShowAdsForTimeCheck(m.releaseTime()));
    EXPECT_TRUE(m.ShowAdsForTimeCheck(m.releaseTime() + std::chrono::seconds(1)));
    EXPECT_FALSE(m.ShowAdsForTimeCheck(m.releaseTime() - std::chrono::seconds(1)));
    m.ShowSequence(0); // before or after the date, requests work the same
    EXPECT_EQ(shows, (ShowLedger{"Chartboost"}));
}

class ReleaseDateTest : public AdManagerTest,
                        public ::testing::WithParamInterface<std::array<int, 3>> {};

TEST_P(ReleaseDateTest, ANonsenseDateIsLoggedAndReadsAsLongPast) {
    const auto [day, month, year] = GetParam();
    setup = [day, month, year](AdManager& m) {
        m.Day = day;
        m.Month = month;
        m.Year = year;
    };
    // The bad date is logged during start(), so only that call is silenced.
    Log::setLevel(LogLevel::Off);
    AdManager& m = start();
    Log::setLevel(LogLevel::Warn);
    // min() lies before every other time point, which is why the check against the current time
    // below passes.
    EXPECT_EQ(m.releaseTime(), AdManager::Clock::time_point::min());
    EXPECT_TRUE(m.ShowAdsForTimeCheck());
}

// Each array is day, month, year. Besides plain range errors there are 30 February, which passes a
// simple range check, the largest int, which would overflow in date arithmetic, and day 1 of year
// 1, which also has to read as min().
INSTANTIATE_TEST_SUITE_P(Dates, ReleaseDateTest,
                         ::testing::Values(std::array{0, 6, 2026}, std::array{32, 1, 2026},
                                           std::array{30, 2, 2026}, std::array{1, 13, 2026},
                                           std::array{1, 0, 2026}, std::array{1, 6, -5},
                                           std::array{-1, -1, -1},
                                           std::array{2147483647, 2147483647, 2147483647},
                                           std::array{1, 1, 1}));

} // namespace
