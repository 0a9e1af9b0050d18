/*
 * Drives banner calls through a real AdManager and reads the outcome from the fake AdMob SDK's
 * counters. A test that needs other settings stores them in setup before start, because start
 * builds the scene that applies them. The last test needs no runtime and checks the size
 * conversions alone.
 */
#include "AdManagerFixture.h"

#include "platform/app/Log.h"

using namespace rr;
using namespace rr::testing;

namespace {

using BannerTest = AdManagerTest;

TEST_F(BannerTest, TheBannerIsRequestedOnceAndThenOnlyShownAndHidden) {
    setup = [](AdManager& m) { m.admobBannerPosition = AdMobAdPosition::Bottom; };
    AdManager& m = start();
    m.ShowBanner();
    m.ShowBanner();
    m.HideBanner();
    m.ShowBanner();
    ASSERT_EQ(admob.bannersCreated, 1);
    FakeBanner& banner = *admob.banner;
    EXPECT_EQ(banner.unitId, bannerUnit);
    EXPECT_EQ(banner.size, AdMobAdSize::SmartBanner);
    EXPECT_EQ(banner.position, AdMobAdPosition::Bottom);
    EXPECT_EQ(banner.loads, 1);
    EXPECT_EQ(banner.lastRequest.extras.at("color_bg"), "9B30FF");
    // Three ShowBanner calls give three shows, the first included; the hide in between neither
    // discards the banner nor causes a second load.
    EXPECT_EQ(banner.shows, 3);
    EXPECT_EQ(banner.hides, 1);
    EXPECT_TRUE(m.bannerRequested());
}

TEST_F(BannerTest, WithTheBannerOffShowBannerRequestsNothing) {
    setup = [](AdManager& m) { m.admobBanner = false; };
    AdManager& m = start();
    m.ShowBanner();
    m.HideBanner();
    EXPECT_EQ(admob.bannersCreated, 0);
    // With the banner off the request is not even marked as made, unlike a bad size.
    EXPECT_FALSE(m.bannerRequested());
}

TEST_F(BannerTest, HideBannerBeforeAnyBannerDoesNothing) {
    AdManager& m = start();
    m.HideBanner();
    EXPECT_EQ(admob.bannersCreated, 0);
    EXPECT_FALSE(m.bannerRequested());
    m.ShowBanner();
    // The early hide is not remembered: the banner made afterwards starts with no hide call.
    EXPECT_EQ(admob.banner->hides, 0);
}

TEST_F(BannerTest, ASizeOutsideTheEnumerationRequestsNothingForTheWholeRun) {
    setup = [](AdManager& m) { m.admobBannerSize = static_cast<BannerSize>(5); };
    AdManager& m = start();
    Log::setLevel(LogLevel::Off);
    m.ShowBanner();
    m.admobBannerSize = BannerSize::Banner; // too late: asked once per run
    m.ShowBanner();
    Log::setLevel(LogLevel::Warn);
    EXPECT_EQ(admob.bannersCreated, 0);
    // The flag records the attempt, not its success, so correcting the size afterwards changes
    // nothing.
    EXPECT_TRUE(m.bannerRequested());
}

TEST(BannerSizeMapping, EachSizeMapsToTheVendorSizeOfTheSameName) {
    const std::pair<BannerSize, AdMobAdSize> sizes[] = {
        {BannerSize::Banner, AdMobAdSize::Banner},
        {BannerSize::MediumRectangle, AdMobAdSize::MediumRectangle},
        {BannerSize::IABBanner, AdMobAdSize::IABBanner},
        {BannerSize::Leaderboard, AdMobAdSize::Leaderboard},
        {BannerSize::SmartBanner, AdMobAdSize::SmartBanner},
    };
    for (const auto& [game, vendor] : sizes)
        EXPECT_EQ(adMobSizeOf(game), vendor);
    EXPECT_EQ(adMobSizeOf(static_cast<BannerSize>(-1)), std::nullopt);
    EXPECT_EQ(bannerSizeFromName("IABBanner"), BannerSize::IABBanner);
    // Names match by exact case, so the lower-case spelling gives no size.
    EXPECT_EQ(bannerSizeFromName("smartbanner"), std::nullopt);
}

} // namespace
