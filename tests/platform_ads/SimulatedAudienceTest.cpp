/*
 * Checks the simulated Audience network's interstitials, rewarded videos and banners, and the
 * scripted endings of rewarded videos on three networks. The callbacks append a word to told,
 * which is compared as a whole list, so an extra, missing or misplaced call fails a test. A test
 * moves from load to show to close by running frames, and clears told where a new phase begins.
 */
#include "SimulatedAdsFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiQuery.h"

using namespace rr;
using namespace rr::testing;

namespace {

class SimulatedAudienceTest : public SimulatedAdsTest {
  protected:
    // The base fixture gives quick settings to the other three networks; Audience gets its own
    // here, before a test creates an ad.
    SimulatedAudienceTest() { networks->audience().setSettings(quickNetwork()); }

    // The callbacks write through this fixture, so an ad carrying them must not tell anything
    // after the test object is gone. The same set serves interstitials, which leave the two
    // validation callbacks unused.
    AudienceRewardedCallbacks recording() {
        AudienceRewardedCallbacks c;
        c.didLoad = [this] { told.push_back("loaded"); };
        c.didFailWithError = [this](const std::string& e) { told.push_back("failed: " + e); };
        c.willLogImpression = [this] { told.push_back("impression"); };
        c.didClick = [this] { told.push_back("click"); };
        c.didClose = [this] { told.push_back("closed"); };
        c.activityDestroyed = [this] { told.push_back("destroyed"); };
        c.didSucceed = [this] { told.push_back("validated"); };
        c.didFail = [this] { told.push_back("not validated"); };
        return c;
    }
    // Adds "loaded" to told without clearing it, so callers either expect that word first or clear
    // it themselves.
    std::unique_ptr<AudienceRewardedVideoAd> loadedVideo() {
        auto video = networks->audience().createRewardedVideo("placement");
        video->setCallbacks(recording());
        video->loadAd();
        runFor(1.1);
        return video;
    }
    std::string onScreen() {
        auto titles = UiQuery::activeNamed<Label>(rt, "AdTitle");
        return titles.empty() ? std::string() : titles.front()->text;
    }
    // False when there is no close button to press or more than one.
    bool pressClose() {
        auto buttons = UiQuery::pressableButtons(rt, "AdClose");
        return buttons.size() == 1 && buttons.front()->click();
    }
    // Searches the overlay layer's roots for a strip that is active and not yet destroyed. The
    // pointer is good only while that strip lives, so callers ask again instead of keeping it.
    const Image* bannerStrip() {
        for (const auto& root : rt.overlayLayer().roots())
            if (root->name() == "AdBanner" && root->activeSelf() && !root->destroyed())
                return root->get<Image>();
        return nullptr;
    }

    std::vector<std::string> told;
};

TEST_F(SimulatedAudienceTest, AnInterstitialLoadsInRealTimeShowsOnceAndTellsItsClose) {
    EXPECT_EQ(rt.service<AudienceSdk>(), &networks->audience());
    auto ad = networks->audience().createInterstitial("placement");
    AudienceRewardedCallbacks all = recording();
    ad->setCallbacks(all);
    // An ad that has not loaded refuses to show and tells nothing.
    EXPECT_FALSE(ad->show());
    ad->loadAd();
    // With the game's clock at scale zero, the load can finish only by real time.
    rt.clock().setTimeScale(0.0f); // the network loads whatever the game does
    runFor(0.9);
    EXPECT_TRUE(told.empty());
    runFor(0.2);
    EXPECT_EQ(told, (std::vector<std::string>{"loaded"}));
    ASSERT_TRUE(ad->isValid());

    ASSERT_TRUE(ad->show());
    // Showing uses the ad up at once, not when it closes.
    EXPECT_FALSE(ad->isValid());
    rt.frame(step);
    EXPECT_EQ(onScreen(), "Audience interstitial");
    EXPECT_TRUE(rt.suspended());
    runFor(2.1);
    EXPECT_FALSE(rt.suspended());
    EXPECT_EQ(told, (std::vector<std::string>{"loaded", "impression", "closed"}));
    EXPECT_FALSE(ad->show()); // used up
}

TEST_F(SimulatedAudienceTest, ARewardedVideoWatchedToItsEndIsValidatedAndOneClosedEarlyIsNot) {
    auto watched = loadedVideo();
    ASSERT_TRUE(watched->show());
    runFor(2.1);
    // Validation comes after the impression and before the close, so a game may rely on it being
    // known by the time the ad closes.
    EXPECT_EQ(told, (std::vector<std::string>{"loaded", "impression", "validated", "closed"}));

    told.clear();
    auto skipped = loadedVideo();
    ASSERT_TRUE(skipped->show());
    rt.frame(step);
    ASSERT_TRUE(pressClose());
    rt.frame(step);
    // The early close leaves out only the validation; impression and close are told as before.
    EXPECT_EQ(told, (std::vector<std::string>{"loaded", "impression", "closed"}));
}

TEST_F(SimulatedAudienceTest, ForcedAnswersDecideTheLoadsAndHoldBackLoadedAds) {
    // Each forced answer is paired with the single message the game should hear from a load.
    const std::pair<const char*, const char*> cases[] = {{"empty", "failed: No fill"},
                                                         {"fail", "failed: Internal error"}};
    for (const auto& [answer, result] : cases) {
        told.clear();
        ASSERT_TRUE(networks->applyOverride("audience", answer));
        auto ad = networks->audience().createInterstitial("placement");
        ad->setCallbacks(recording());
        ad->loadAd();
        runFor(1.1);
        EXPECT_EQ(told, (std::vector<std::string>{result}));
    }
    ASSERT_TRUE(networks->applyOverride("audience", "settings"));
    // This video loads under normal settings. Forcing "empty" then makes it invalid without
    // discarding it: once the settings return it is valid again with no second load.
    auto video = loadedVideo();
    ASSERT_TRUE(networks->applyOverride("audience", "empty"));
    EXPECT_FALSE(video->isValid());
    EXPECT_FALSE(video->show());
    ASSERT_TRUE(networks->applyOverride("audience", "settings"));
    EXPECT_TRUE(video->isValid());
}

TEST_F(SimulatedAudienceTest, CallbacksStopWithDisposalAndWithTheRegisteredObject) {
    // Disposed while its load is still running, so its answer must not be told.
    auto disposed = networks->audience().createInterstitial("placement");
    disposed->setCallbacks(recording());
    disposed->loadAd();
    disposed->dispose();

    SceneObject& handler = rt.activeScene().create("Handler");
    auto orphan = networks->audience().createInterstitial("placement");
    // The test keeps owning this ad; only the object it is registered with is destroyed, and that
    // alone must silence it.
    orphan->registerWith(handler);
    orphan->setCallbacks(recording());
    orphan->loadAd();
    rt.destroy(handler);
    rt.frame(step);

    // A close callback may drop the very ad that tells it.
    std::unique_ptr<AudienceInterstitialAd> dropped = networks->audience().createInterstitial("p");
    AudienceFullScreenCallbacks c;
    // This ad shows itself as soon as it has loaded, and its close callback destroys it while that
    // callback is still running.
    c.didLoad = [&] { dropped->show(); };
    c.didClose = [&] {
        dropped->dispose();
        dropped.reset();
        told.push_back("dropped");
    };
    dropped->setCallbacks(c);
    dropped->loadAd();
    // One second of loading and two on screen end at about three seconds, so 3.5 covers the whole
    // run. Only "dropped" may be told, which also proves the first two ads silent.
    runFor(3.5);
    EXPECT_EQ(told, (std::vector<std::string>{"dropped"}));
    EXPECT_EQ(dropped, nullptr);
}

TEST_F(SimulatedAudienceTest, ABannerShowsAtItsEdgeOnceLoadedAndLogsItsImpressionAfterASecond) {
    auto view = networks->audience().createAdView("placement", AudienceAdSize::BANNER_HEIGHT_50);
    AudienceBannerCallbacks c;
    c.didLoad = [this] { told.push_back("loaded"); };
    c.willLogImpression = [this] { told.push_back("impression"); };
    view->setCallbacks(c);
    // Unlike a full-screen ad, a banner takes its edge at show(); before the load is answered the
    // call is refused.
    EXPECT_FALSE(view->show(AudienceAdPosition::BOTTOM)); // not loaded
    view->loadAd();
    runFor(1.1);
    EXPECT_EQ(told, (std::vector<std::string>{"loaded"}));
    EXPECT_EQ(bannerStrip(), nullptr); // loaded, not shown
    ASSERT_TRUE(view->show(AudienceAdPosition::BOTTOM));
    ASSERT_NE(bannerStrip(), nullptr);
    const UiRect r = bannerStrip()->rect;
    EXPECT_EQ(r.x, 0.0f);
    EXPECT_EQ(r.y, 620.0f); // 50 points at two units a point, at the bottom edge
    EXPECT_EQ(r.width, 1280.0f);
    EXPECT_EQ(r.height, 100.0f);
    // The strip has been up for 0.9 seconds and told still holds only "loaded"; at 1.1 seconds the
    // impression has been added.
    runFor(0.9);
    EXPECT_EQ(told.size(), 1u);
    runFor(0.2);
    EXPECT_EQ(told, (std::vector<std::string>{"loaded", "impression"}));

    EXPECT_EQ(
        SimulatedAudience::bannerRect(AudienceAdSize::BANNER_HEIGHT_50, AudienceAdPosition::TOP).y,
        0.0f);
    // Disposing of the view takes the strip away with no separate hide.
    view->dispose();
    rt.frame(step);
    EXPECT_EQ(bannerStrip(), nullptr);
}

// The script driver's "reward NAME ENDING": what the game hears of the next rewarded video of
// each network, and that the one after it ends normally again.
TEST_F(SimulatedAudienceTest, AScriptedEndingAppliesToTheNextRewardedVideoOnly) {
    struct Case {
        const char* network;
        const char* ending;
        std::vector<std::string> heard;
    };
    // Chartboost tells only a completion and a close here, so skipped and failed sound alike.
    // Audience does tell them apart: a failed video ends with "destroyed" and no close.
    const Case cases[] = {
        {"videoads", "finished", {"Finished"}},
        {"videoads", "skipped", {"Skipped"}},
        {"videoads", "failed", {"Failed"}},
        {"chartboost", "finished", {"completed", "closed"}},
        {"chartboost", "skipped", {"closed"}},
        {"chartboost", "failed", {"closed"}},
        {"audience", "finished", {"validated", "closed"}},
        {"audience", "skipped", {"closed"}},
        {"audience", "failed", {"destroyed"}},
    };
    auto& cb = networks->chartboost();
    cb.initialize("app", "signature");
    cb.subscribeRewardedVideoCompleted(
        [this](const std::string&, int) { told.push_back("completed"); });
    cb.subscribeAdClosed([this](AdKind, const std::string&) { told.push_back("closed"); });
    auto& video = networks->videoAds();
    video.initialize("game");

    // Shows one rewarded video of the network, lets the player close it early, and says what
    // was heard.
    auto showOne = [&](const std::string& network) {
        told.clear();
        // Declared outside the branches so that the Audience video stays alive through the frames
        // run below.
        std::unique_ptr<AudienceRewardedVideoAd> fb;
        if (network == "videoads") {
            // The video network loads its placement by itself and needs only time, whereas
            // Chartboost must be asked to cache.
            runFor(1.1);
            VideoAdsSdk::ShowOptions options;
            options.resultCallback = [this](VideoAdsSdk::ShowResult r) {
                told.push_back(r == VideoAdsSdk::ShowResult::Finished  ? "Finished"
                               : r == VideoAdsSdk::ShowResult::Skipped ? "Skipped"
                                                                       : "Failed");
            };
            video.show("rewardedVideo", std::move(options));
        } else if (network == "chartboost") {
            cb.cacheRewardedVideo("Default");
            runFor(1.1);
            cb.showRewardedVideo("Default");
        } else {
            fb = loadedVideo();
            // Loading has already written to told, and the impression callback is removed below,
            // so that only the ending is left to compare.
            told.clear();
            AudienceRewardedCallbacks c = recording();
            c.willLogImpression = nullptr;
            fb->setCallbacks(c);
            fb->show();
        }
        rt.frame(step);
        // The player closes early in each run. A scripted "finished" is still heard as finished,
        // which shows that the script outranks the close.
        pressClose();
        runFor(0.1);
        return told;
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.network) + " " + c.ending);
        ASSERT_TRUE(networks->applyRewardedEnding(c.network, c.ending));
        EXPECT_EQ(showOne(c.network), c.heard);
        EXPECT_FALSE(rt.suspended());
        // One show consumes the scripted ending, so the network holds none afterwards.
        EXPECT_FALSE(networks->network(c.network)->scriptedRewarded());
        // The next one is the player's again: closed early, it is a skip.
        const std::vector<std::string> normal = showOne(c.network);
        EXPECT_EQ(normal.back(), std::string(c.network) == "videoads" ? "Skipped" : "closed");
        EXPECT_EQ(std::find(normal.begin(), normal.end(), "completed"), normal.end());
    }
}

TEST_F(SimulatedAudienceTest, AScriptedEndingNeedsANetworkWithRewardedVideosAndAKnownEnding) {
    std::string error;
    EXPECT_FALSE(networks->applyRewardedEnding("admob", "finished", &error));
    EXPECT_EQ(error, "no rewarded videos on \"admob\" (expected chartboost, videoads, audience)");
    // "all" is refused here because an ending has to name one network that has rewarded videos.
    EXPECT_FALSE(networks->applyRewardedEnding("all", "finished", &error));
    EXPECT_FALSE(networks->applyRewardedEnding("videoads", "watched", &error));
    EXPECT_NE(error.find("watched"), std::string::npos);
    // A refused call must leave no ending behind.
    EXPECT_FALSE(networks->videoAds().scriptedRewarded());
    // Interstitials leave a scripted ending for the next rewarded video.
    ASSERT_TRUE(networks->applyRewardedEnding("videoads", "failed"));
    networks->videoAds().initialize("game");
    runFor(1.1);
    networks->videoAds().show("");
    rt.frame(step);
    EXPECT_TRUE(rt.suspended());
    // The ending is still held while the interstitial is on screen.
    EXPECT_EQ(networks->videoAds().scriptedRewarded(), RewardedEnding::Failed);
}

} // namespace
