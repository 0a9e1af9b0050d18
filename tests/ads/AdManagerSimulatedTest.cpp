#include "ads/AdManager.h"
#include "ads/AdSettings.h"
#include "platform/ads/SimulatedAdNetworks.h"
#include "platform/app/Log.h"
#include "platform/app/Settings.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiQuery.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace rr;

namespace {

// The splash scene's request, as the game makes it.
class SplashRequest : public Script {
  public:
    void onStart() override {
        if (AdManager* ads = AdManager::Instance(runtime()))
            ads->ShowSequence(0);
    }
};

// The desktop build's ad layer end to end: the shipped sequence table on the simulated
// networks of the test settings (always ready, no load time, half-second ads).
class SimulatedAdManagerTest : public ::testing::Test {
  protected:
    static constexpr float step = 1.0f / 60.0f;

    SimulatedAdManagerTest()
        : settings(AdSettings::parse(Settings::load(std::filesystem::path(RR_SOURCE_DIR) /
                                                    "tests/data/config.test.json"))) {
        Log::setLevel(LogLevel::Debug);
        Log::setSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
        rt.catalogue().add("Splash", [this](Scene& scene) {
            settings.applyTo(scene.create("AdManager").add<AdManager>());
            scene.create("Splash").add<SplashRequest>();
        });
        rt.startWith("Splash");
        networks = std::make_unique<SimulatedAdNetworks>(rt, settings.simulatedNetworks);
        rt.frame(step);
        manager = AdManager::Instance(rt);
        manager->onRewardedVideoResult(
            [this](AdManager::RequestedBy id, RewardedVideoResult result) {
                results.push_back({id, result});
            });
    }
    ~SimulatedAdManagerTest() override {
        networks.reset();
        Log::setSink({});
        Log::setLevel(LogLevel::Warn);
    }

    void runFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / step + 0.5); ++i)
            rt.frame(step);
    }
    std::string onScreen() {
        auto titles = UiQuery::activeNamed<Label>(rt, "AdTitle");
        return titles.empty() ? std::string() : titles.front()->text;
    }

    AdSettings settings;
    std::vector<std::string> lines;
    Runtime rt;
    std::unique_ptr<SimulatedAdNetworks> networks;
    AdManager* manager = nullptr;
    std::vector<std::pair<AdManager::RequestedBy, RewardedVideoResult>> results;
};

TEST_F(SimulatedAdManagerTest, ARunOfRequestsOnTheShippedTable) {
    ASSERT_NE(manager, nullptr);
    // The splash's request is swallowed.
    EXPECT_EQ(networks->events().takeLastRequest(), 0);
    EXPECT_FALSE(rt.suspended());

    // The first rewarded request finds both networks cold: they start, nothing shows.
    manager->ShowSequence(4);
    rt.frame(step);
    EXPECT_FALSE(rt.suspended());
    runFor(0.1);

    manager->ShowSequence(4); // Chartboost's slot, now cached
    rt.frame(step);
    EXPECT_EQ(onScreen(), "Chartboost rewarded video");
    EXPECT_TRUE(rt.suspended());
    runFor(0.6);
    EXPECT_FALSE(rt.suspended());
    EXPECT_EQ(results, (std::vector<std::pair<AdManager::RequestedBy, RewardedVideoResult>>{
                           {AdSequenceId::RewardedVideo, RewardedVideoResult::Finished}}));

    manager->ShowSequence(4); // the video network's slot
    rt.frame(step);
    EXPECT_EQ(onScreen(), "VideoAds rewarded video");
    auto close = UiQuery::pressableButtons(rt, "AdClose");
    ASSERT_EQ(close.size(), 1u);
    close.front()->click();
    rt.frame(step);
    EXPECT_FALSE(rt.suspended());
    EXPECT_EQ(results.back(), (std::pair<AdManager::RequestedBy, RewardedVideoResult>{
                                  AdSequenceId::RewardedVideo, RewardedVideoResult::Skipped}));

    // Sequence 0 again: AdMob's first slot only starts loading; the fail-over shows.
    manager->ShowSequence(0);
    rt.frame(step);
    EXPECT_EQ(onScreen(), "VideoAds interstitial");
    runFor(0.6);
    manager->ShowSequence(0); // Chartboost
    rt.frame(step);
    EXPECT_EQ(onScreen(), "Chartboost interstitial");
    runFor(0.6);
    manager->ShowSequence(0); // AdMob, loaded by now
    rt.frame(step);
    EXPECT_EQ(onScreen(), "AdMob interstitial");
    runFor(0.6);
    EXPECT_FALSE(rt.suspended());
    EXPECT_EQ(networks->events().shownCount(), 5u);

    auto bannerShown = [&] {
        for (const auto& root : rt.overlayLayer().roots())
            if (root->name() == "AdBanner" && root->activeSelf() && !root->destroyed())
                return true;
        return false;
    };
    manager->ShowBanner();
    EXPECT_FALSE(bannerShown());
    rt.frame(step);
    EXPECT_TRUE(bannerShown());
    manager->HideBanner();
    EXPECT_FALSE(bannerShown());

    // Nothing the ad layer wrote names an id or the signature.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
        for (const std::string* secret :
             {&settings.aSAdmobBannerID, &settings.aSAdmobInterstitialID, &settings.aSChartboostID,
              &settings.aSChartboostSignature, &settings.aSVideoAdsID})
            EXPECT_EQ(line.find(*secret), std::string::npos) << line;
}

TEST_F(SimulatedAdManagerTest, EmptyNetworksShowNothingAndNeverHoldTheGame) {
    ASSERT_TRUE(networks->applyOverride("all", "empty"));
    for (int i = 0; i < 12; ++i) {
        manager->ShowSequence(i % 5);
        runFor(0.1);
        EXPECT_FALSE(rt.suspended());
    }
    EXPECT_EQ(networks->events().shownCount(), 0u);
    EXPECT_EQ(networks->events().takeLastRequest(), 1);
}

TEST_F(SimulatedAdManagerTest, FailingAdmobLoadsStopAfterTwentyRetries) {
    ASSERT_TRUE(networks->applyOverride("admob", "fail"));
    manager->ShowSequence(0); // the splash already swallowed the first; this one asks AdMob
    runFor(2.0);              // no load time: one failure and retry per tick
    EXPECT_EQ(manager->adMobState().interstitialFailedCounter, 21);
    EXPECT_TRUE(manager->adMobState().interstitialStopped);
    EXPECT_EQ(networks->admob().interstitialsCreated(), 21u);
}

} // namespace
