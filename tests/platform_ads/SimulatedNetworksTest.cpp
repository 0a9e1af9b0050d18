/*
 * Drives the simulated AdMob, Chartboost and video networks and checks what a game would see of
 * them: when a load ends, how a forced answer outranks the fill settings, which callbacks run and
 * what reaches the log. The fixture tests share one pattern: start a load or a show, let time pass
 * with runFor or rt.frame, then look at the flags and callbacks. The remaining tests build their
 * own Runtime, because they depend on a chosen seed or on the order in which things are destroyed.
 */
#include "SimulatedAdsFixture.h"

#include "platform/app/Log.h"

using namespace rr;
using namespace rr::testing;

namespace {

class SimulatedNetworksTest : public SimulatedAdsTest {
  protected:
    // Loads one AdMob interstitial and returns what its load told.
    std::string admobLoad(double seconds = 1.1) {
        // The ad is local, so each call is a fresh load and no progress carries over from an
        // earlier call.
        auto ad = networks->admob().createInterstitial("unit");
        // Stays "nothing" when neither callback ran within the given seconds, which lets a caller
        // tell an unfinished load from a failed one.
        std::string told = "nothing";
        AdMobInterstitialEvents e;
        e.loaded = [&] { told = "loaded"; };
        e.failedToLoad = [&](const std::string& error) { told = "failed: " + error; };
        ad->subscribe(std::move(e));
        ad->load({});
        runFor(seconds);
        return told;
    }
};

TEST_F(SimulatedNetworksTest, TheFactoryProvidesItsNetworksAndWithdrawsThemWhenItGoes) {
    EXPECT_EQ(rt.service<AdMobSdk>(), &networks->admob());
    EXPECT_EQ(rt.service<ChartboostSdk>(), &networks->chartboost());
    EXPECT_EQ(rt.service<VideoAdsSdk>(), &networks->videoAds());
    EXPECT_EQ(rt.service<AdEvents>(), &networks->events());
    // Destroying the factory must also clear the four service entries, or the look-ups below would
    // hand out pointers to networks that are gone.
    networks.reset();
    EXPECT_EQ(rt.service<AdMobSdk>(), nullptr);
    EXPECT_EQ(rt.service<ChartboostSdk>(), nullptr);
    EXPECT_EQ(rt.service<VideoAdsSdk>(), nullptr);
    EXPECT_EQ(rt.service<AdEvents>(), nullptr);
    rt.frame(step);
}

TEST_F(SimulatedNetworksTest, LoadsTakeRealTimeAndPassWhileTheGameIsPaused) {
    // At time scale 0 the game clock stands still, so a load counted in game time would never end.
    // The two calls put the load time between 0.9 and 1.1 seconds.
    rt.clock().setTimeScale(0.0f);
    EXPECT_EQ(admobLoad(0.9), "nothing");
    EXPECT_EQ(admobLoad(1.1), "loaded");
}

TEST_F(SimulatedNetworksTest, ForcedAnswersDecideEveryLoad) {
    struct Case {
        const char* answer;
        const char* admob;
        bool chartboostCached;
        bool videoReady;
    };
    // "empty" and "fail" differ only in AdMob's error text. The other two networks are asked just
    // whether an ad is there, so both answers read as false.
    const Case cases[] = {
        {"empty", "failed: No fill", false, false},
        {"fail", "failed: Internal error", false, false},
        {"ready", "loaded", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        SimulatedNetworkSettings never = quickNetwork();
        never.fill = 0.0; // "ready" must fill even so
        networks->admob().setSettings(never);
        networks->chartboost().setSettings(never);
        networks->videoAds().setSettings(never);
        ASSERT_TRUE(networks->applyOverride("all", c.answer));
        EXPECT_EQ(admobLoad(), c.admob);

        auto& cb = networks->chartboost();
        cb.initialize("app", "signature");
        // A location name for each round, such as "Levelempty" and then "Levelfail", keeps an ad
        // cached in one round from being counted in another.
        cb.cacheInterstitial("Level" + std::string(c.answer));
        runFor(1.1);
        EXPECT_EQ(cb.hasInterstitial("Level" + std::string(c.answer)), c.chartboostCached);

        auto& video = networks->videoAds();
        // The video network has no cache call here: initialize alone must lead to a ready ad.
        video.initialize("game");
        runFor(1.1);
        EXPECT_EQ(video.isReady(), c.videoReady);
        EXPECT_EQ(video.isReady("rewardedVideo"), c.videoReady);
    }
}

TEST_F(SimulatedNetworksTest, EmptyHoldsBackAdsLoadedEarlierUntilTheAnswerChanges) {
    auto ad = networks->admob().createInterstitial("unit");
    ad->load({});
    auto& video = networks->videoAds();
    video.initialize("game");
    runFor(1.1);
    ASSERT_TRUE(ad->isLoaded());
    ASSERT_TRUE(video.isReady());

    // The two networks get different answers on purpose, since Empty and Fail must both hide an ad
    // that is already loaded.
    ASSERT_TRUE(networks->setAnswer("admob", SimulatedAnswer::Empty));
    ASSERT_TRUE(networks->setAnswer("videoads", SimulatedAnswer::Fail));
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(video.isReady());
    // Showing a held-back ad must open nothing. An open ad would suspend the runtime, which is
    // what the check after the frame looks for.
    ad->show();
    rt.frame(step);
    EXPECT_FALSE(rt.suspended());

    // No time passes between this and the checks, so the ads that reappear are the ones loaded
    // earlier and not new loads.
    ASSERT_TRUE(networks->setAnswer("all", SimulatedAnswer::Settings));
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_TRUE(video.isReady());
}

TEST_F(SimulatedNetworksTest, OverridesAreSetByNetworkName) {
    // The order counts, as the error message below lists the names in the same one.
    EXPECT_EQ(networks->networkNames(),
              (std::vector<std::string>{"admob", "chartboost", "videoads", "audience", "all"}));
    ASSERT_TRUE(networks->applyOverride("chartboost", "empty"));
    EXPECT_EQ(networks->chartboost().answer(), SimulatedAnswer::Empty);
    EXPECT_EQ(networks->admob().answer(), SimulatedAnswer::Settings);

    std::string error;
    EXPECT_FALSE(networks->applyOverride("facebook", "ready", &error));
    EXPECT_EQ(error, "unknown ad network \"facebook\" (expected admob, chartboost, videoads, "
                     "audience, all)");
    // The string still holds the message about "facebook", so finding "maybe" in it shows that it
    // was rewritten.
    EXPECT_FALSE(networks->applyOverride("admob", "maybe", &error));
    EXPECT_NE(error.find("maybe"), std::string::npos);
    // A refused answer leaves the network as it was, here still on Settings.
    EXPECT_EQ(networks->admob().answer(), SimulatedAnswer::Settings);
}

TEST_F(SimulatedNetworksTest, VideoPlacementsRetryUntilTheyFillAndReportFailedWhenNotReady) {
    auto& video = networks->videoAds();
    ASSERT_TRUE(networks->setAnswer("videoads", SimulatedAnswer::Empty));
    video.initialize("game");
    runFor(3.0);
    EXPECT_FALSE(video.isReady());

    std::vector<VideoAdsSdk::ShowResult> results;
    VideoAdsSdk::ShowOptions options;
    options.resultCallback = [&](VideoAdsSdk::ShowResult r) { results.push_back(r); };
    video.show("rewardedVideo", options);
    EXPECT_TRUE(results.empty()); // never from inside the call
    rt.frame(step);
    // Comparing the whole list also checks that the callback ran exactly once.
    EXPECT_EQ(results, (std::vector{VideoAdsSdk::ShowResult::Failed}));
    EXPECT_FALSE(rt.suspended());

    // Nothing asks for a new load after this. The network's own retry has to pick up the changed
    // answer within 1.1 seconds.
    ASSERT_TRUE(networks->setAnswer("videoads", SimulatedAnswer::Ready));
    runFor(1.1);
    EXPECT_TRUE(video.isReady("rewardedVideo"));
    // Even a forced Ready does not make an unknown placement name ready.
    EXPECT_FALSE(video.isReady("someOtherPlacement"));
}

TEST_F(SimulatedNetworksTest, AnUnsupportedDeviceNeverInitialisesTheVideoNetwork) {
    auto& video = networks->videoAds();
    video.setSupported(false);
    video.initialize("game");
    runFor(1.1);
    EXPECT_FALSE(video.isInitialized());
    EXPECT_FALSE(video.isReady());
}

TEST_F(SimulatedNetworksTest, ChartboostCachesOnlyAfterInitialise) {
    auto& cb = networks->chartboost();
    // Asked for before initialize, the ad does not appear even after the 1.1 seconds that are
    // enough further down.
    cb.cacheInterstitial("Default");
    runFor(1.1);
    EXPECT_FALSE(cb.hasInterstitial("Default"));
    cb.initialize("app", "signature");
    cb.cacheInterstitial("Default");
    EXPECT_FALSE(cb.hasInterstitial("Default"));
    runFor(1.1);
    EXPECT_TRUE(cb.hasInterstitial("Default"));
    // Interstitials and rewarded videos are kept apart, even under the same location name.
    EXPECT_FALSE(cb.hasRewardedVideo("Default"));
}

TEST_F(SimulatedNetworksTest, ListenersCanBeRemoved) {
    auto& cb = networks->chartboost();
    int completions = 0;
    const auto id =
        cb.subscribeRewardedVideoCompleted([&](const std::string&, int) { ++completions; });
    EXPECT_EQ(cb.completedListeners(), 1u);
    cb.unsubscribe(id);
    EXPECT_EQ(cb.completedListeners(), 0u);
    // Removing id 0 or an id that was never handed out must do no harm.
    cb.unsubscribe(0);
    cb.unsubscribe(12345);
    cb.initialize("app", "signature");
    cb.cacheRewardedVideo("Default");
    runFor(1.1);
    // The video is shown and given 2.1 seconds, so a listener that was still attached would have
    // had its chance to count.
    cb.showRewardedVideo("Default");
    runFor(2.1);
    EXPECT_EQ(completions, 0);
}

TEST_F(SimulatedNetworksTest, TheNetworksNeverWriteTheirIdsOrKeys) {
    std::vector<std::string> lines;
    // Debug lets the most detailed lines through to the sink, so they are searched as well.
    Log::setLevel(LogLevel::Debug);
    Log::setSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    auto& cb = networks->chartboost();
    cb.initialize("app-id-1234", "secret-signature-5678");
    cb.cacheRewardedVideo("Default");
    networks->videoAds().initialize("game-id-42");
    auto ad = networks->admob().createInterstitial("unit-id-99");
    ad->load({});
    runFor(1.1);
    cb.showRewardedVideo("Default");
    runFor(2.1);
    // The sink refers to the local list, so it must be cleared before the test returns. The first
    // ASSERT comes after this, because a failing one returns at once and would leave the sink in
    // place.
    Log::setSink({});
    Log::setLevel(LogLevel::Warn);
    // With no lines at all the loop below would pass without having checked anything.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
        for (const char* secret :
             {"app-id-1234", "secret-signature-5678", "game-id-42", "unit-id-99"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// Fill between 0 and 1 comes from the runtime's seeded random, so a run replays exactly.
std::vector<std::string> outcomesWithSeed(std::uint64_t seed) {
    Runtime rt(seed);
    rt.catalogue().add("Empty", [](Scene& scene) { scene.create("Nothing"); });
    rt.startWith("Empty");
    SimulatedAdSettings settings;
    settings.admob = quickNetwork();
    settings.admob.fill = 0.5;
    settings.admob.failureRate = 0.2;
    // With no load time, each answer arrives in the single frame run after its load, so outcomes
    // follow the order of the loads.
    settings.admob.loadSeconds = 0.0;
    SimulatedAdNetworks networks(rt, settings);
    std::vector<std::string> outcomes;
    // Declared after the outcomes and the networks, so the ads are destroyed first, while what
    // their callbacks refer to still exists.
    std::vector<std::unique_ptr<AdMobInterstitial>> ads;
    for (int i = 0; i < 40; ++i) {
        ads.push_back(networks.admob().createInterstitial("unit"));
        AdMobInterstitialEvents e;
        e.loaded = [&] { outcomes.emplace_back("loaded"); };
        e.failedToLoad = [&](const std::string& error) { outcomes.push_back(error); };
        ads.back()->subscribe(std::move(e));
        ads.back()->load({});
        rt.frame(1.0f / 60.0f);
    }
    return outcomes;
}

TEST(SimulatedFill, ASeedReplaysTheSameFillsAndFailures) {
    const auto first = outcomesWithSeed(7);
    ASSERT_EQ(first.size(), 40u);
    EXPECT_EQ(first, outcomesWithSeed(7));
    // Two seeds could agree by chance, but hardly over 40 loads, and as both are fixed the result
    // is the same on every run.
    EXPECT_NE(first, outcomesWithSeed(8));
    // Seed 7 has to produce all three outcomes, otherwise the comparison above might only match
    // lists of one repeated value.
    for (const char* kind : {"loaded", "No fill", "Internal error"})
        EXPECT_NE(std::find(first.begin(), first.end(), kind), first.end()) << kind;
}

TEST(SimulatedFill, CertainSettingsLeaveTheGameRandomAlone) {
    Runtime rt(3);
    // Same seed, but nothing draws from it. If the certain load took even one random number, the
    // two next values at the end would differ.
    Runtime reference(3);
    rt.catalogue().add("Empty", [](Scene& scene) { scene.create("Nothing"); });
    rt.startWith("Empty");
    SimulatedAdSettings settings; // fill 1, no failures
    settings.admob.loadSeconds = 0.0;
    SimulatedAdNetworks networks(rt, settings);
    auto ad = networks.admob().createInterstitial("unit");
    ad->load({});
    rt.frame(1.0f / 60.0f);
    ASSERT_TRUE(ad->isLoaded());
    EXPECT_EQ(rt.random().value(), reference.random().value());
}

} // namespace

namespace {

// The networks should go before the runtime; going after it must still be harmless.
TEST(SimulatedAdNetworksLifetime, OutlivingTheRuntimeLeavesItAlone) {
    // Declared outside the block so that all three outlive the runtime made inside it.
    std::unique_ptr<SimulatedAdNetworks> networks;
    std::unique_ptr<AdMobBannerView> banner;
    std::unique_ptr<AdMobInterstitial> interstitial;
    {
        Runtime rt;
        rt.catalogue().add("Empty", [](Scene& scene) { scene.create("Nothing"); });
        rt.startWith("Empty");
        SimulatedAdSettings settings;
        settings.admob.loadSeconds = 0.0;
        networks = std::make_unique<SimulatedAdNetworks>(rt, settings);
        banner = networks->admob().createBanner("unit", AdMobAdSize::Banner, AdMobAdPosition::Top);
        banner->load({});
        interstitial = networks->admob().createInterstitial("unit");
        interstitial->load({});
        rt.frame(1.0f / 60.0f);
        ASSERT_TRUE(interstitial->isLoaded());
        // The interstitial is left open, so the runtime is destroyed while an ad still has it
        // suspended and a banner is loaded.
        interstitial->show();
        rt.frame(1.0f / 60.0f);
        ASSERT_TRUE(rt.suspended());
    }
    EXPECT_FALSE(networks->simulator().runtimeAvailable());
    // The ads go before the networks that made them, and none of the three destructors may reach
    // for the runtime that is gone.
    banner.reset();
    interstitial.reset();
    networks.reset();
}

} // namespace
