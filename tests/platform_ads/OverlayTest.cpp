/*
 * Plays simulated ads over a running game and checks the overlay they put up, the suspension of
 * the game and the events each network tells. A full-screen ad is loaded, shown, and then ended
 * either by its countdown or by the AdClose button, after which the game resumes or the next
 * waiting ad takes the screen. The waits follow the fixture's timings of one second for a load and
 * two for an ad, with 0.1 seconds added or taken off to land clearly on one side. Banner tests
 * cover the strip's visibility, its lifetime and its rectangle.
 */
#include "SimulatedAdsFixture.h"

#include "platform/ads/AdOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiQuery.h"

using namespace rr;
using namespace rr::testing;

namespace {

class OverlayTest : public SimulatedAdsTest {
  protected:
    // A loaded AdMob interstitial whose events write into `events`.
    std::unique_ptr<AdMobInterstitial> loadedInterstitial() {
        auto ad = networks->admob().createInterstitial("unit");
        // The handlers are subscribed before load() so that no answer is missed. They write
        // through this fixture, so the events of a test using this helper begin with "loaded".
        AdMobInterstitialEvents e;
        e.loaded = [this] { events.push_back("loaded"); };
        e.failedToLoad = [this](const std::string& error) { events.push_back("failed: " + error); };
        e.opened = [this] { events.push_back("opened"); };
        e.closing = [this] { events.push_back("closing"); };
        e.closed = [this] { events.push_back("closed"); };
        ad->subscribe(std::move(e));
        ad->load({});
        runFor(1.1);
        EXPECT_TRUE(ad->isLoaded());
        return ad;
    }

    std::string labelText(const char* name) {
        auto labels = UiQuery::activeNamed<Label>(rt, name);
        return labels.empty() ? std::string("<none>") : labels.front()->text;
    }

    // False unless exactly one close button can be pressed, so a leftover second overlay makes it
    // fail as well.
    bool pressClose() {
        auto buttons = UiQuery::pressableButtons(rt, "AdClose");
        return buttons.size() == 1 && buttons.front()->click();
    }

    std::vector<std::string> events;
};

TEST_F(OverlayTest, AShownAdSuspendsTheGameAndOffersItsCloseButtonAtOnce) {
    auto ad = loadedInterstitial();
    ad->show();
    rt.frame(step);
    ASSERT_TRUE(rt.suspended());
    EXPECT_EQ(labelText("AdTitle"), "AdMob interstitial");
    EXPECT_EQ(labelText("AdCountdown"), "Closes in 2");
    EXPECT_EQ(UiQuery::pressableButtons(rt, "AdClose").size(), 1u);

    // The game's frame count and clock must both stand still over these 60 frames, while the
    // countdown goes from 2 to 1.
    const int frames = counter->frames;
    const double time = rt.clock().time();
    runFor(1.0);
    EXPECT_EQ(counter->frames, frames);
    EXPECT_EQ(rt.clock().time(), time);
    EXPECT_TRUE(rt.suspended());
    EXPECT_EQ(labelText("AdCountdown"), "Closes in 1");
}

TEST_F(OverlayTest, TheCountdownEndsInRealTimeAndClosesTheAdByItself) {
    auto ad = loadedInterstitial();
    ad->show();
    // At 1.9 seconds the ad has only opened; by 2.1 it has told closing and closed, in that order.
    runFor(1.9);
    EXPECT_TRUE(rt.suspended());
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened"}));
    runFor(0.2);
    EXPECT_FALSE(rt.suspended());
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened", "closing", "closed"}));
    EXPECT_TRUE(UiQuery::pressableButtons(rt, "AdClose").empty());
    EXPECT_EQ(rt.findByName("AdOverlay"), nullptr);
    // Besides the lookup by name, a walk over the runtime's objects confirms that the overlay is
    // not left behind.
    bool overlayLeft = false;
    rt.forEachObject([&](SceneObject& o) { overlayLeft |= o.name() == "AdOverlay"; });
    EXPECT_FALSE(overlayLeft);

    // The first frame after the ad counts exactly once in the game, and the shown ad is used up
    // until it is loaded again.
    const int frames = counter->frames;
    rt.frame(step);
    EXPECT_EQ(counter->frames, frames + 1);
    EXPECT_FALSE(ad->isLoaded());
}

TEST_F(OverlayTest, AdCloseEndsTheAdEarlyAndGivesTheGameBack) {
    auto ad = loadedInterstitial();
    ad->show();
    runFor(0.5);
    ASSERT_TRUE(pressClose());
    // The events arrive during the click itself; the return of the game is checked one frame
    // later.
    EXPECT_EQ(events.back(), "closed");
    rt.frame(step);
    EXPECT_FALSE(rt.suspended());
    EXPECT_TRUE(UiQuery::pressableButtons(rt, "AdClose").empty());
}

TEST_F(OverlayTest, RewardedVideoIsSkippedByAdCloseAndFinishedByTheCountdown) {
    auto& video = networks->videoAds();
    video.initialize("game");
    runFor(1.1);
    ASSERT_TRUE(video.isReady("rewardedVideo"));

    std::vector<VideoAdsSdk::ShowResult> results;
    // The same options serve both shows, so results collects the two endings in order.
    VideoAdsSdk::ShowOptions options;
    options.resultCallback = [&](VideoAdsSdk::ShowResult r) { results.push_back(r); };
    video.show("rewardedVideo", options);
    rt.frame(step);
    EXPECT_EQ(labelText("AdTitle"), "VideoAds rewarded video");
    ASSERT_TRUE(pressClose());
    // No frame runs between the click and this check: the skip is told from within the click.
    EXPECT_EQ(results, (std::vector{VideoAdsSdk::ShowResult::Skipped}));

    runFor(1.1); // the placement loads its next ad after the close
    ASSERT_TRUE(video.isReady("rewardedVideo"));
    video.show("rewardedVideo", options);
    runFor(2.1);
    EXPECT_EQ(results,
              (std::vector{VideoAdsSdk::ShowResult::Skipped, VideoAdsSdk::ShowResult::Finished}));
    EXPECT_FALSE(rt.suspended());
}

TEST_F(OverlayTest, ChartboostTellsCompletionOnlyWhenTheVideoRanToItsEnd) {
    auto& cb = networks->chartboost();
    std::vector<std::string> told;
    cb.subscribeRewardedVideoCompleted([&](const std::string& location, int reward) {
        told.push_back("completed " + location + " " + std::to_string(reward));
    });
    cb.subscribeAdClosed([&](AdKind kind, const std::string& location) {
        told.push_back("closed " + std::string(adKindText(kind)) + " " + location);
    });
    cb.initialize("app", "signature");
    cb.cacheRewardedVideo("Default");
    runFor(1.1);
    ASSERT_TRUE(cb.hasRewardedVideo("Default"));
    cb.showRewardedVideo("Default");
    EXPECT_FALSE(cb.hasRewardedVideo("Default")); // used up until cached again
    runFor(2.1);
    // A video that runs out tells its completion first and its close second.
    EXPECT_EQ(told,
              (std::vector<std::string>{"completed Default 1", "closed rewarded video Default"}));

    told.clear();
    cb.cacheRewardedVideo("Default");
    runFor(1.1);
    cb.showRewardedVideo("Default");
    rt.frame(step);
    EXPECT_EQ(labelText("AdTitle"), "Chartboost rewarded video");
    ASSERT_TRUE(pressClose());
    // Closed early, it tells only the close, so the reward must hang on the completion.
    EXPECT_EQ(told, (std::vector<std::string>{"closed rewarded video Default"}));
}

// Asks for a rewarded video when it starts and leaves its scene in the same frame.
class Requester : public Script {
  public:
    // Shared with the callback and the test, so the count can still be read after the script is
    // destroyed; results lives in the script and goes with it.
    std::shared_ptr<int> delivered = std::make_shared<int>(0);
    int results = 0;
    void onStart() override {
        auto* video = runtime().service<VideoAdsSdk>();
        VideoAdsSdk::ShowOptions options;
        // The callback can run after the scene is gone. It therefore holds a Ref, which is asked
        // again at the time of the call, and its own share of the counter instead of a plain this.
        options.resultCallback = [self = Ref<Requester>(this),
                                  delivered = delivered](VideoAdsSdk::ShowResult) {
            ++*delivered;
            if (Requester* requester = self.get())
                ++requester->results;
        };
        video->show("rewardedVideo", std::move(options));
        runtime().loadScene("Other");
    }
};

TEST_F(OverlayTest, AResultAfterTheRequestingSceneIsGoneIsDroppedSafely) {
    networks->videoAds().initialize("game");
    runFor(1.1);
    std::shared_ptr<int> delivered;
    rt.catalogue().add("Requesting", [&](Scene& scene) {
        // The share is taken while the scene is being built, because the script no longer exists
        // when the test reads the count.
        delivered = scene.create("Requester").add<Requester>().delivered;
    });
    rt.loadScene("Requesting");
    rt.frame(step); // loads the scene
    rt.frame(step); // the requester starts, shows and leaves
    rt.frame(step);
    EXPECT_EQ(rt.activeSceneName(), "Other");
    // The ad belongs to no game scene: it stays up, and the game stays suspended, across the
    // change to "Other".
    EXPECT_TRUE(rt.suspended());
    runFor(2.1);
    EXPECT_FALSE(rt.suspended());
    EXPECT_EQ(*delivered, 1); // told, and the dead requester was not touched
}

TEST_F(OverlayTest, AdsShownWhileOneIsOpenWaitTheirTurn) {
    auto first = loadedInterstitial();
    auto& cb = networks->chartboost();
    cb.initialize("app", "signature");
    cb.cacheInterstitial("Default");
    runFor(1.1);
    first->show();
    // The second show is accepted but queued, so the title remains AdMob's and one ad waits.
    cb.showInterstitial("Default");
    rt.frame(step);
    EXPECT_EQ(labelText("AdTitle"), "AdMob interstitial");
    EXPECT_EQ(networks->simulator().adsWaiting(), 1u);
    ASSERT_TRUE(pressClose());
    rt.frame(step);
    // The game is not given back between two queued ads; it resumes only after the second close.
    EXPECT_TRUE(rt.suspended());
    EXPECT_EQ(labelText("AdTitle"), "Chartboost interstitial");
    ASSERT_TRUE(pressClose());
    rt.frame(step);
    EXPECT_FALSE(rt.suspended());
}

TEST_F(OverlayTest, TheGameComesBackWhenTheNetworksGoWhileAnAdIsOpen) {
    auto ad = loadedInterstitial();
    ad->show();
    rt.frame(step);
    ASSERT_TRUE(rt.suspended());
    // The networks go before the ad object, so the ad's own destruction has to work without them.
    // The fixture's destructor then resets an empty pointer, which does nothing.
    networks.reset();
    ad.reset();
    runFor(2.1);
    EXPECT_FALSE(rt.suspended());
}

TEST_F(OverlayTest, BannerStripFollowsShowHideAndHidesUnderAFullScreenAd) {
    auto banner =
        networks->admob().createBanner("unit", AdMobAdSize::SmartBanner, AdMobAdPosition::Bottom);
    int loaded = 0;
    AdMobBannerEvents e;
    e.loaded = [&] { ++loaded; };
    banner->subscribe(std::move(e));
    banner->load({});
    // The strip is made by the load's answer, not by load() itself, and then shows without a call
    // to show().
    EXPECT_EQ(rt.findByName("AdBanner"), nullptr);
    runFor(1.1);
    EXPECT_EQ(loaded, 1);

    SceneObject* strip = nullptr;
    rt.forEachObject([&](SceneObject& o) {
        if (o.name() == "AdBanner")
            strip = &o;
    });
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->activeSelf());
    const UiRect rect = strip->get<Image>()->rect;
    EXPECT_EQ(rect.width, Widget::referenceWidth);
    EXPECT_EQ(rect.y + rect.height, Widget::referenceHeight);

    banner->hide();
    EXPECT_FALSE(strip->activeSelf());
    banner->show();
    EXPECT_TRUE(strip->activeSelf());

    auto ad = loadedInterstitial();
    ad->show();
    // The strip gives way inside show() and returns inside the click, with no frame run in either
    // case.
    EXPECT_FALSE(strip->activeSelf());
    ASSERT_TRUE(pressClose());
    EXPECT_TRUE(strip->activeSelf());

    // The plain pointer would dangle once the banner is gone, while the Ref turns false when its
    // object is destroyed.
    const Ref<SceneObject> stripRef(strip);
    banner.reset();
    rt.frame(step);
    EXPECT_FALSE(stripRef);
}

// bannerRect is static, so this needs neither a runtime nor the fixture. Five sizes at seven
// positions give 35 rectangles, and each has to lie wholly inside the reference frame.
TEST(AdMobBannerRect, SizesAndPositionsLandInsideTheFrame) {
    for (auto size : {AdMobAdSize::Banner, AdMobAdSize::MediumRectangle, AdMobAdSize::IABBanner,
                      AdMobAdSize::Leaderboard, AdMobAdSize::SmartBanner}) {
        for (int p = 0; p <= 6; ++p) {
            const UiRect r = SimulatedAdMob::bannerRect(size, static_cast<AdMobAdPosition>(p));
            EXPECT_GE(r.x, 0.0f);
            EXPECT_GE(r.y, 0.0f);
            EXPECT_LE(r.x + r.width, Widget::referenceWidth);
            EXPECT_LE(r.y + r.height, Widget::referenceHeight);
        }
    }
    const UiRect top = SimulatedAdMob::bannerRect(AdMobAdSize::Banner, AdMobAdPosition::Top);
    EXPECT_EQ(top.y, 0.0f);
    // Equal margins left and right put the banner in the middle.
    EXPECT_EQ(top.x, (Widget::referenceWidth - top.width) / 2.0f);
}

} // namespace
