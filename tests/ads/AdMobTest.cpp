#include "AdManagerFixture.h"

#include "platform/app/Log.h"

using namespace rr;
using namespace rr::testing;
using N = AdNetwork;

namespace {

class AdMobSlotTest : public AdManagerTest {
  protected:
    // One AdMob slot per request, falling over to the video network.
    AdManager& startAdMob() { return start({{{N::ADMOBINTERSTITIAL}, N::VIDEOADS, false}}); }
    ShowLedger slot(AdManager& m) {
        shows.clear();
        m.ShowSequence(0);
        return shows;
    }
};

TEST_F(AdMobSlotTest, TwentyFailedLoadsAreRetriedAndTheTwentyFirstStopsInterstitials) {
    AdManager& m = startAdMob();
    slot(m); // requests the first interstitial
    for (int i = 0; i < 10; ++i)
        admob.fireFailed();
    EXPECT_EQ(admob.interstitialsCreated, 11);

    // A load that works, a show and a close in between do not reset the count.
    admob.fireLoaded();
    EXPECT_EQ(slot(m), (ShowLedger{"AdMob"}));
    admob.fireClosed();
    EXPECT_EQ(admob.interstitialsCreated, 12);
    EXPECT_FALSE(m.adMobState().interstitialShowed);

    for (int i = 0; i < 10; ++i)
        admob.fireFailed();
    EXPECT_EQ(m.adMobState().interstitialFailedCounter, 20);
    EXPECT_FALSE(m.adMobState().interstitialStopped);
    EXPECT_EQ(admob.interstitialsCreated, 22);

    admob.fireFailed();
    EXPECT_EQ(m.adMobState().interstitialFailedCounter, 21);
    EXPECT_TRUE(m.adMobState().interstitialStopped);
    EXPECT_EQ(admob.interstitialsCreated, 22); // no retry after the 21st

    // Even an interstitial that turns out loaded is never shown again in this run.
    admob.current()->loaded = true;
    EXPECT_EQ(slot(m), (ShowLedger{"VideoAds"}));
    EXPECT_EQ(slot(m), (ShowLedger{"VideoAds"}));
}

TEST_F(AdMobSlotTest, AShownInterstitialIsNotShownAgainUntilItClosesAndIsReplaced) {
    AdManager& m = startAdMob();
    slot(m);
    admob.fireLoaded();
    EXPECT_EQ(slot(m), (ShowLedger{"AdMob"}));
    EXPECT_TRUE(m.adMobState().interstitialShowed);
    admob.current()->loaded = true; // even if the SDK says so
    EXPECT_EQ(slot(m), (ShowLedger{"VideoAds"}));

    admob.fireClosed();
    EXPECT_EQ(admob.interstitialsCreated, 2);
    EXPECT_EQ(admob.live.size(), 1u); // the closed one was destroyed
    EXPECT_EQ(admob.current()->unitId, interstitialUnit);
    EXPECT_EQ(admob.current()->lastRequest.extras.at("color_bg"), "9B30FF");
    EXPECT_EQ(slot(m), (ShowLedger{"VideoAds"})); // the new one is still loading
    admob.fireLoaded();
    EXPECT_EQ(slot(m), (ShowLedger{"AdMob"}));
}

TEST_F(AdMobSlotTest, WithoutTheSdkTheSlotHasNothingAndSaysSoInOneLine) {
    rt.provide<AdMobSdk>(nullptr);
    AdManager& m = startAdMob();
    std::vector<std::string> lines;
    Log::setSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    const ShowLedger shown = slot(m);
    Log::setSink({});
    EXPECT_EQ(shown, (ShowLedger{"VideoAds"}));
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(admob.interstitialsCreated, 0);
}

TEST_F(AdMobSlotTest, MissingChartboostOrVideoSdksHaveNothingToShow) {
    rt.provide<ChartboostSdk>(nullptr);
    rt.provide<VideoAdsSdk>(nullptr);
    AdManager& m =
        start({{{N::CHARTBOOST, N::CHARTBOOSTREWARDEDVIDEO, N::VIDEOADS, N::VIDEOADSREWARDEDVIDEO},
                N::EMPTY,
                false}});
    Log::setLevel(LogLevel::Off);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(slot(m).empty());
    Log::setLevel(LogLevel::Warn);
}

TEST(AdMobClass, DoesNothingWithoutAnSdkAndEndsItsAdsWhenItGoes) {
    AdMob none([] { return static_cast<AdMobSdk*>(nullptr); });
    Log::setLevel(LogLevel::Off);
    none.RequestInterstitial("unit");
    none.RequestBanner("unit", AdMobAdSize::Banner, AdMobAdPosition::Bottom);
    Log::setLevel(LogLevel::Warn);
    EXPECT_FALSE(none.ShowInterstitial());
    EXPECT_EQ(none.bannerView, nullptr);

    ShowLedger ledger;
    FakeAdMobSdk sdk(ledger);
    AdMobInterstitialEvents kept;
    {
        AdMob admob([&] { return static_cast<AdMobSdk*>(&sdk); });
        admob.RequestInterstitial("unit");
        kept = sdk.current()->events; // what a careless SDK might still hold
        EXPECT_EQ(admob.interstitialID, "unit");
    }
    EXPECT_TRUE(sdk.live.empty());
    // Told after the AdMob is gone: nothing happens.
    tellCopy(kept.closed);
    tellCopy(kept.failedToLoad, std::string("late"));
    EXPECT_EQ(sdk.interstitialsCreated, 1);
}

} // namespace
