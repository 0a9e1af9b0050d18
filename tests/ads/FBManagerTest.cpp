/*
 * Drives an FBManager through a running scene and judges it by what the fake network recorded,
 * which fall-back sequence was requested and what the show ledger holds. A test starts the "FB"
 * scene or one of its own, fires network callbacks by hand and advances game frames to reach the 4
 * s reload ticks. Nothing loads by itself: an ad counts as loaded only after
 * FakeAudienceSdk::loaded, so a show before that takes the fall-back path. Reading the last
 * request also clears it, which lets a later nullopt prove that no new fall-back was asked for.
 */
#include "AudienceFixture.h"

#include "platform/app/Log.h"

using namespace rr;
using namespace rr::testing;

namespace {

using FBManagerTest = AudienceTest;

TEST_F(FBManagerTest, CreationPreloadsAnInterstitialAndARewardedVideoOnlyWhenUsed) {
    FBManager& fb = startAudience(false);
    ASSERT_EQ(audience.interstitials.size(), 1u);
    const FakeAudienceAd& ad = audience.interstitial();
    EXPECT_EQ(ad.placement, audienceInterstitial);
    EXPECT_EQ(ad.loads, 1);
    // The ad is tied to the manager's scene object, which lets the fake drop callbacks once that
    // object is gone.
    EXPECT_EQ(ad.handler.get(), &fb.object());
    runFor(9.0); // two reload ticks
    EXPECT_TRUE(audience.rewarded.empty());
    fb.ShowRewardedVideo(); // not used: no fall-back either
    EXPECT_TRUE(shows.empty());
    EXPECT_EQ(events.takeLastRequest(), std::nullopt);
}

TEST_F(FBManagerTest, WithRewardedVideosUsedBothAreLoadedAndShown) {
    FBManager& fb = startAudience(true);
    ASSERT_EQ(audience.rewarded.size(), 1u);
    EXPECT_EQ(audience.rewardedVideo().placement, audienceRewarded);
    EXPECT_EQ(audience.rewardedVideo().loads, 1);

    fb.ShowRewardedVideo(); // nothing loaded yet: the rewarded fall-back sequence
    EXPECT_EQ(events.takeLastRequest(), 3);
    EXPECT_EQ(shows, (ShowLedger{"VideoAds"}));

    FakeAudienceSdk::loaded(audience.rewardedVideo());
    EXPECT_TRUE(fb.rewardedLoaded());
    fb.ShowRewardedVideo();
    EXPECT_EQ(audience.rewardedVideo().shows, 1);
    EXPECT_FALSE(fb.rewardedLoaded());
    // Request 3 was taken above, so nullopt here means the second show went to the network without
    // a fall-back.
    EXPECT_EQ(events.takeLastRequest(), std::nullopt);
    ASSERT_TRUE(events.lastShown());
    EXPECT_EQ(events.lastShown()->network, "Audience");
    EXPECT_EQ(events.lastShown()->kind, AdKind::RewardedVideo);
}

TEST_F(FBManagerTest, TheReloadTimerRunsOnScaledTimeAndStandsStillWhilePaused) {
    FBManager& fb = startAudience(true);
    // Counts creations, not living ads: the fake's list keeps an entry after its ad is disposed.
    const auto created = [&] { return audience.interstitials.size(); };
    runFor(3.9);
    EXPECT_EQ(created(), 1u);
    runFor(0.2);
    EXPECT_EQ(created(), 2u); // nothing loaded: a new one, every 4 s
    EXPECT_EQ(audience.rewarded.size(), 2u);
    EXPECT_TRUE(audience.interstitials[0]->disposed); // the one it replaced

    rt.clock().setTimeScale(0.0f);
    runFor(10.0);
    EXPECT_EQ(created(), 2u);
    // The last tick came at 4.0 s and the clock stopped at about 4.1 s, so 0.1 s has already run.
    // At half speed 7.6 s adds 3.8 s, making 3.9 s and no tick; a further 0.4 s adds 0.2 s, making
    // 4.1 s, and the third ad is created.
    rt.clock().setTimeScale(0.5f);
    runFor(7.6); // 3.8 s of game time
    EXPECT_EQ(created(), 2u);
    runFor(0.4);
    EXPECT_EQ(created(), 3u);

    rt.clock().setTimeScale(1.0f);
    FakeAudienceSdk::loaded(audience.interstitial());
    FakeAudienceSdk::loaded(audience.rewardedVideo());
    // Long enough for three ticks, so a tick that ignored the loaded state would show up in both
    // counts.
    runFor(12.0); // loaded ads are kept
    EXPECT_EQ(created(), 3u);
    EXPECT_EQ(audience.rewarded.size(), 3u);

    // The fake leaves its own loaded flag true on a failure, so the false below comes from how the
    // manager handles the callback.
    FakeAudienceSdk::failed(audience.interstitial(), "No fill");
    EXPECT_FALSE(fb.interstitialLoaded());
    runFor(4.1); // a failed load is retried by the next tick
    EXPECT_EQ(created(), 4u);
}

TEST_F(FBManagerTest, AnInterstitialThatIsNotLoadedFallsBackToSequenceZero) {
    FBManager& fb = startAudience();
    fb.ShowInterstitial(); // right after creation nothing has loaded
    EXPECT_EQ(events.takeLastRequest(), 0);
    EXPECT_EQ(shows, (ShowLedger{"Chartboost"}));

    FakeAudienceSdk::loaded(audience.interstitial());
    fb.ShowInterstitial();
    EXPECT_EQ(audience.interstitial().shows, 1);
    EXPECT_EQ(events.takeLastRequest(), std::nullopt);
    EXPECT_EQ(events.lastShown()->network, "Audience");

    fb.ShowInterstitial(); // shown, the next one not loaded yet
    EXPECT_EQ(events.takeLastRequest(), 0);
    EXPECT_EQ(shows, (ShowLedger{"Chartboost", "Chartboost"}));

    // The player closes it: it is disposed, and the timer brings the next one.
    FakeAudienceAd& shown = audience.interstitial();
    // The reference stays good after the list grows, because the list holds shared pointers and
    // the record itself doesn't move.
    shown.fire([](auto& a) { return a.full.didClose; });
    EXPECT_TRUE(shown.disposed);
    runFor(4.1);
    EXPECT_EQ(audience.interstitials.size(), 2u);
    EXPECT_EQ(audience.interstitial().loads, 1);
}

TEST_F(FBManagerTest, ALoadedInterstitialTheNetworkWillNotShowFallsBackToo) {
    FBManager& fb = startAudience();
    FakeAudienceSdk::loaded(audience.interstitial());
    // Set after didLoad has been told: the manager has heard that the ad is ready, yet isValid()
    // is false and show() would refuse it.
    audience.interstitial().validWhenLoaded = false; // expired on the network's side
    fb.ShowInterstitial();
    EXPECT_EQ(events.takeLastRequest(), 0);
    EXPECT_FALSE(fb.interstitialLoaded());
    // The refused ad no longer counts as loaded, so the next tick replaces it with a second one.
    runFor(4.1);
    EXPECT_EQ(audience.interstitials.size(), 2u);
}

TEST_F(FBManagerTest, AScreenDestroyedWithoutACloseOnlyWritesTwoLogLines) {
    std::vector<std::string> lines;
    // Level and sink are static state of Log and would carry over into later tests, so both are
    // put back at the end.
    Log::setLevel(LogLevel::Debug);
    Log::setSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    FBManager& fb = startAudience(true);
    FakeAudienceSdk::loaded(audience.interstitial());
    FakeAudienceSdk::loaded(audience.rewardedVideo());
    fb.ShowInterstitial();
    // Drops the lines written by start-up, loading and showing, so the count below covers the
    // destroyed screen alone.
    lines.clear();
    audience.interstitial().fire([](auto& a) { return a.full.activityDestroyed; });
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_FALSE(audience.interstitial().disposed);

    // After a close it says nothing more.
    audience.interstitial().fire([](auto& a) { return a.full.didClose; });
    // The close may log as well, so its lines go first. It also disposed the ad, which makes
    // reachable() false, and the fake then withholds the next callback.
    lines.clear();
    audience.interstitial().fire([](auto& a) { return a.full.activityDestroyed; });
    EXPECT_TRUE(lines.empty());

    fb.ShowRewardedVideo();
    lines.clear();
    FakeAudienceAd& video = audience.rewardedVideo();
    video.fire([](auto& a) { return a.full.didSucceed; });
    video.fire([](auto& a) { return a.full.activityDestroyed; });
    // Counts the lines of both callbacks together, the reward and the destroyed screen.
    EXPECT_EQ(lines.size(), 3u);
    // Nothing the manager wrote names a placement.
    for (const std::string& line : lines)
        for (const char* id : {audienceBanner, audienceInterstitial, audienceRewarded})
            EXPECT_EQ(line.find(id), std::string::npos) << line;
    // The sink refers to the local vector lines, so it must be removed before this function
    // returns.
    Log::setSink({});
    Log::setLevel(LogLevel::Warn);
}

TEST_F(FBManagerTest, TheBannerIsAFreshFiftyPointRequestShownAtItsEdgeOnceLoaded) {
    FBManager& fb = startAudience();
    fb.HideBanner(); // none: nothing happens
    EXPECT_FALSE(fb.hasBanner());

    fb.ShowBanner(AudienceAdPosition::BOTTOM);
    ASSERT_EQ(audience.banners.size(), 1u);
    FakeAudienceAd& first = audience.banner();
    EXPECT_EQ(first.placement, audienceBanner);
    EXPECT_EQ(first.size, AudienceAdSize::BANNER_HEIGHT_50);
    EXPECT_EQ(first.handler.get(), &fb.object());
    EXPECT_EQ(first.loads, 1);
    EXPECT_FALSE(first.shownAt); // only once it has loaded
    FakeAudienceSdk::loaded(first);
    EXPECT_EQ(first.shownAt, AudienceAdPosition::BOTTOM);

    fb.ShowBanner(AudienceAdPosition::TOP); // the first goes before the second comes
    ASSERT_EQ(audience.banners.size(), 2u);
    // Readable although the manager has let go of its first banner: the record outlives the
    // handle.
    EXPECT_TRUE(first.disposed);
    FakeAudienceAd& second = audience.banner();
    FakeAudienceSdk::failed(second, "No fill");
    EXPECT_FALSE(second.shownAt);
    // A failed banner waits for the next ShowBanner, unlike the interstitial, which the timer
    // replaces.
    EXPECT_EQ(second.loads, 1); // not retried

    fb.HideBanner();
    // Hiding gives the banner up for good; showing one again means a new request.
    EXPECT_TRUE(second.disposed);
    EXPECT_FALSE(fb.hasBanner());
}

TEST_F(FBManagerTest, DestroyingTheManagerDisposesItsAdsAndLaterCallbacksAreDropped) {
    FBManager& fb = startAudience(true);
    fb.ShowBanner(AudienceAdPosition::BOTTOM);
    // Taken before the manager goes. These share the records with the fake, so the disposed flags
    // can be read afterwards.
    const auto interstitial = audience.interstitials.back();
    const auto video = audience.rewarded.back();
    const auto banner = audience.banners.back();
    rt.destroy(fb.object());
    rt.frame(step);
    EXPECT_TRUE(interstitial->disposed);
    EXPECT_TRUE(video->disposed);
    EXPECT_TRUE(banner->disposed);
    EXPECT_EQ(FBManager::Instance(rt), nullptr);
    // Five seconds pass the 4 s reload period, so a timer that outlived the manager would create a
    // second interstitial.
    runFor(5.0);
    EXPECT_EQ(audience.interstitials.size(), 1u);
}

TEST_F(FBManagerTest, TheFirstManagerIsTheOnlyOneAndIsKeptAcrossLoads) {
    FBManager& first = startAudience();
    // The manager's object has moved from "FB" into the kept scene, which is why loading another
    // scene leaves it alive.
    EXPECT_EQ(&first.object().scene(), &rt.keptScene());
    rt.loadScene("FB"); // the splash scene again, with its own managers
    rt.frame(step);
    rt.frame(step);
    EXPECT_EQ(rt.findObjectsOfType<FBManager>(), (std::vector<FBManager*>{&first}));
    EXPECT_EQ(FBManager::Instance(rt), &first);
    // These few frames stop short of a reload tick, so a second entry could only have come from
    // the duplicate manager.
    EXPECT_EQ(audience.interstitials.size(), 1u); // the duplicate loaded nothing
    rt.loadScene("Other");
    rt.frame(step);
    EXPECT_EQ(FBManager::Instance(rt), &first);
}

TEST_F(FBManagerTest, InstanceFindsAManagerOfTheLoadedSceneOrNone) {
    rt.startWith("Other");
    rt.frame(step);
    EXPECT_EQ(FBManager::Instance(rt), nullptr);

    FBManager* seenDuringSetup = nullptr;
    rt.catalogue().add("Found", [&](Scene& scene) {
        scene.create("FBManager").add<FBManager>();
        // Asked while the builder is still running, so Instance has to find a manager whose scene
        // hasn't finished loading.
        seenDuringSetup = FBManager::Instance(rt);
    });
    rt.loadScene("Found");
    rt.frame(step);
    ASSERT_NE(seenDuringSetup, nullptr);
    EXPECT_EQ(&seenDuringSetup->object().scene(), &rt.keptScene());
    EXPECT_EQ(FBManager::Instance(rt), seenDuringSetup);
    // Emptying the slot forces Instance to search again, and the search must also reach the kept
    // scene.
    rt.instanceSlot<FBManager>().reset();
    EXPECT_EQ(FBManager::Instance(rt), seenDuringSetup);
}

TEST_F(FBManagerTest, WithoutAnAdManagerAFallBackIsOnlyALogLine) {
    rt.catalogue().add("Alone", [](Scene& scene) {
        FBManager& fb = scene.create("FBManager").add<FBManager>();
        // Without this ShowRewardedVideo returns before the fall-back, and the missing AdManager
        // would not be put to the test.
        fb.isRewardedUsed = true;
    });
    rt.startWith("Alone");
    rt.frame(step);
    FBManager* fb = FBManager::Instance(rt);
    ASSERT_NE(fb, nullptr);
    fb->ShowInterstitial();
    fb->ShowRewardedVideo();
    EXPECT_TRUE(shows.empty());
    EXPECT_EQ(events.takeLastRequest(), std::nullopt);
}

TEST_F(FBManagerTest, TheReleaseDateIsLocalMidnight) {
    // The fixture calls extra last in its builder, so these values are set before the scene's
    // first frame. Index 1 is the FBManager because the fixture creates the AdManager first; a
    // changed order there would make get return the wrong thing here.
    extra = [](Scene& scene) {
        FBManager* fb = scene.roots()[1]->get<FBManager>();
        // 2028 is a leap year, so 29 February exists and doesn't roll over to 1 March.
        fb->Day = 29;
        fb->Month = 2;
        fb->Year = 2028;
    };
    FBManager& fb = startAudience();
    const std::time_t t = FBManager::Clock::to_time_t(fb.releaseTime());
    std::tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(local.tm_mday, 29);
    // std::tm counts months from 0 and years from 1900, so February is 1 and 2028 is 128.
    EXPECT_EQ(local.tm_mon, 1);
    EXPECT_EQ(local.tm_year, 128);
    EXPECT_EQ(local.tm_hour, 0);
    // The limit is inclusive: ads are allowed from the release second itself, and one second
    // earlier they are not.
    EXPECT_TRUE(fb.ShowAdsForTimeCheck(fb.releaseTime()));
    EXPECT_FALSE(fb.ShowAdsForTimeCheck(fb.releaseTime() - std::chrono::seconds(1)));
}

} // namespace
