#include "SimulatedAdsFixture.h"

#include <string>
#include <vector>

using namespace rr;
using namespace rr::testing;
using Result = VideoAdsSdk::ShowResult;

namespace {

// The simulated networks misbehaving as the script driver's "ads NAME timeout|twice|late" asks:
// what reaches the game, and when.
class SimulatedDisorderTest : public SimulatedAdsTest {
  protected:
    SimulatedDisorderTest() {
        auto& cb = networks->chartboost();
        cb.subscribeRewardedVideoCompleted(
            [this](const std::string&, int) { told.push_back("completed"); });
        cb.subscribeAdClosed([this](AdKind, const std::string&) { told.push_back("closed"); });
        cb.initialize("app", "signature");
        networks->videoAds().initialize("game");
    }
    // Shows the video network's rewarded video (ready first); each result it tells is recorded.
    void showVideo() {
        auto& video = networks->videoAds();
        runFor(1.1);
        ASSERT_TRUE(video.isReady("rewardedVideo"));
        VideoAdsSdk::ShowOptions options;
        options.resultCallback = [this](Result r) {
            told.push_back(r == Result::Finished ? "finished" : "other");
        };
        video.show("rewardedVideo", options);
    }
    // Shows Chartboost's rewarded video (cached first); what it tells is recorded.
    void showChartboost() {
        auto& cb = networks->chartboost();
        cb.cacheRewardedVideo("Default");
        runFor(1.1);
        ASSERT_TRUE(cb.hasRewardedVideo("Default"));
        cb.showRewardedVideo("Default");
    }

    std::vector<std::string> told;
};

TEST_F(SimulatedDisorderTest, AShowsEndIsToldOnceTwiceOrLate) {
    using Told = std::vector<std::string>;
    struct Case {
        const char* word;
        bool chartboost;
        Told atTheEnd; // told as the ad leaves the screen
        Told later;    // and by lateSeconds after
    };
    const Told pair{"completed", "closed"};
    const Case cases[] = {
        {"ready", false, {"finished"}, {"finished"}},
        {"twice", false, {"finished", "finished"}, {"finished", "finished"}},
        {"late", false, {}, {"finished"}},
        {"ready", true, pair, pair},
        {"twice",
         true,
         {"completed", "closed", "completed", "closed"},
         {"completed", "closed", "completed", "closed"}},
        {"late", true, {}, pair},
        // A time-out holds back loads, not what a shown ad tells.
        {"timeout", true, pair, pair},
        {"timeout", false, {"finished"}, {"finished"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + (c.chartboost ? " chartboost" : " videoads"));
        ASSERT_TRUE(networks->applyOverride("all", "ready"));
        if (c.chartboost)
            showChartboost();
        else
            showVideo();
        ASSERT_TRUE(networks->applyOverride("all", c.word));
        told.clear();
        runFor(2.1); // the ad's two seconds
        EXPECT_FALSE(rt.suspended());
        EXPECT_EQ(told, c.atTheEnd);
        runFor(SimulatedNetwork::lateSeconds);
        EXPECT_EQ(told, c.later);
    }
}

TEST_F(SimulatedDisorderTest, LoadsThatNeverAnswerAreAskedAgainOnceTheNetworkAnswers) {
    showVideo(); // its placement loads its next ad as the video closes
    ASSERT_TRUE(networks->applyOverride("all", "timeout"));
    auto ad = networks->admob().createInterstitial("unit");
    std::string admobTold = "nothing";
    AdMobInterstitialEvents e;
    e.loaded = [&] { admobTold = "loaded"; };
    e.failedToLoad = [&](const std::string& error) { admobTold = error; };
    ad->subscribe(std::move(e));
    ad->load({});
    auto& cb = networks->chartboost();
    cb.cacheInterstitial("Default");
    auto& video = networks->videoAds();
    const std::size_t loadsBefore = video.loadsStarted();
    runFor(10.0);
    EXPECT_EQ(admobTold, "nothing");
    EXPECT_FALSE(cb.hasInterstitial("Default"));
    EXPECT_FALSE(video.isReady("rewardedVideo"));
    EXPECT_GT(video.loadsStarted(), loadsBefore + 2); // it keeps trying by itself

    ASSERT_TRUE(networks->applyOverride("all", "ready"));
    cb.cacheInterstitial("Default"); // the one before is overdue: asked again
    runFor(3.1);
    EXPECT_TRUE(cb.hasInterstitial("Default"));
    EXPECT_TRUE(video.isReady("rewardedVideo"));
    EXPECT_EQ(admobTold, "nothing"); // AdMob's game side gives up on it (AdMob's time-out)
}

TEST_F(SimulatedDisorderTest, LoadAnswersAreToldTwiceOrLateAndNotAfterTheAdIsGone) {
    struct Case {
        const char* word;
        int atTheEnd;
        int later;
    };
    const Case cases[] = {{"twice", 2, 2}, {"late", 0, 1}, {"ready", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        ASSERT_TRUE(networks->applyOverride("admob", c.word));
        int loaded = 0;
        auto ad = networks->admob().createInterstitial("unit");
        AdMobInterstitialEvents e;
        e.loaded = [&] { ++loaded; };
        ad->subscribe(std::move(e));
        ad->load({});
        runFor(1.1);
        EXPECT_EQ(loaded, c.atTheEnd);
        EXPECT_TRUE(ad->isLoaded()); // the network's own state moved on at once
        runFor(SimulatedNetwork::lateSeconds);
        EXPECT_EQ(loaded, c.later);
    }
    // A late answer to an ad the game has destroyed meanwhile is never told.
    ASSERT_TRUE(networks->applyOverride("admob", "late"));
    bool told = false;
    auto ad = networks->admob().createInterstitial("unit");
    AdMobInterstitialEvents e;
    e.loaded = [&] { told = true; };
    ad->subscribe(std::move(e));
    ad->load({});
    runFor(1.1);
    ad->destroy();
    ad.reset();
    runFor(SimulatedNetwork::lateSeconds);
    EXPECT_FALSE(told);
}

TEST_F(SimulatedDisorderTest, TheScriptWordsSetADisorderAndAnAnswerEndsIt) {
    ASSERT_TRUE(networks->applyOverride("chartboost", "fail"));
    ASSERT_TRUE(networks->applyOverride("chartboost", "twice"));
    EXPECT_EQ(networks->chartboost().disorder(), SimulatedDisorder::Twice);
    EXPECT_EQ(networks->chartboost().answer(), SimulatedAnswer::Fail);
    EXPECT_EQ(networks->admob().disorder(), SimulatedDisorder::None);
    ASSERT_TRUE(networks->applyOverride("all", "late"));
    EXPECT_EQ(networks->audience().disorder(), SimulatedDisorder::Late);
    ASSERT_TRUE(networks->applyOverride("chartboost", "ready"));
    EXPECT_EQ(networks->chartboost().disorder(), SimulatedDisorder::None);
    EXPECT_EQ(networks->videoAds().disorder(), SimulatedDisorder::Late);
    std::string error;
    EXPECT_FALSE(networks->applyOverride("admob", "thrice", &error));
    EXPECT_NE(error.find("timeout, twice or late"), std::string::npos) << error;
}

} // namespace
