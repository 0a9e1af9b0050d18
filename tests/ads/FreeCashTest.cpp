/*
 * Plays the free-cash offers of the ad test scene and checks what the player sees against what the
 * store keeps. A test sets or earns a counter, runs a frame, and reads the balance, the labels and
 * the popup. The offers look at their counters as frames run, so a written value has no effect
 * until rt.frame. Pressing a watch button takes the longer path, through RewardManager and the
 * requested video back to the counter, and needs the managers that openOffers brings in before it
 * loads the offers.
 */
#include "RewardsFixture.h"

#include "ads/FreeCash1.h"
#include "ads/FreeCash3.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiQuery.h"
#include "scenes/AdTestScenes.h"

#include <algorithm>
#include <limits>
#include <string>

using namespace rr;
using namespace rr::testing;

namespace {

// The offers as the ad test scene lays them out, with the ad and reward managers kept from the
// "Rewards" scene before it.
class FreeCashTest : public RewardsTest {
  protected:
    FreeCashTest() {
        rt.catalogue().add("AdTestScene", [](Scene& scene) { AdTestScenes::adTest(scene); });
    }
    void openOffers() {
        startRewards();
        rt.loadScene("AdTestScene");
        rt.frame(step);
    }
    // A label that is missing or found twice gives its count instead of its text, for example <0>,
    // so the comparison fails with a telling value and an empty list is never read.
    std::string label(const std::string& name) {
        auto found = UiQuery::activeNamed<Label>(rt, name);
        return found.size() == 1 ? found.front()->text : "<" + std::to_string(found.size()) + ">";
    }
    bool popupShown() { return rt.findByName("FreeCashPopup") != nullptr; }
    // A failed ASSERT returns from this helper alone; the calling test carries on after it.
    void press(const std::string& name) {
        auto buttons = UiQuery::pressableButtons(rt, name);
        ASSERT_EQ(buttons.size(), 1u) << name;
        buttons.front()->click();
    }
};

// The names and texts cannot be derived from the coins: offer 1 pays 3000 under the text 2000, and
// offer 3 pays 10000 from a button named for 15000.
struct Offer {
    int number;
    const char* counterKey;
    int target;
    int coins;
    const char* popupText;
    const char* button;
};
const Offer offers[] = {
    {1, "AdsIncrement2000", 3, 3000, "2000", "WatchAdFor2000"},
    {2, "AdsIncrement5000", 5, 5000, "5000", "WatchAdFor5000"},
    {3, "AdsIncrement10000", 10, 10000, "10000", "WatchAdFor15000"},
    {4, "AdsIncrement20000", 20, 20000, "20000", "WatchAdFor50000"},
};

TEST_F(FreeCashTest, EachOfferPaysItsCoinsAtItsTargetAndCountsFromZeroAgain) {
    openOffers();
    for (const Offer& o : offers) {
        SCOPED_TRACE(o.counterKey);
        const std::string counter = "AdsText" + std::to_string(o.number);
        // Zeroing the balance lets each pass expect exact amounts, without the coins of the offer
        // before.
        kv->setInt("earn", 0);
        kv->setInt(o.counterKey, o.target - 1);
        rt.frame(step);
        EXPECT_EQ(label(counter), std::to_string(o.target - 1));
        EXPECT_EQ(kv->getInt("earn"), 0);
        EXPECT_FALSE(popupShown());

        kv->setInt(o.counterKey, o.target);
        rt.frame(step);
        EXPECT_EQ(kv->getInt("earn"), o.coins);
        EXPECT_EQ(kv->getInt(o.counterKey), 0);
        EXPECT_EQ(label(counter), "0");
        EXPECT_TRUE(popupShown());
        EXPECT_EQ(label("FreeCashText"), o.popupText);
        press("CloseFreeCashPopup");
        EXPECT_FALSE(popupShown());

        // For five seconds after a payout the offer pays no more.
        kv->setInt(o.counterKey, o.target);
        // 4.9 seconds fall short of the five and 0.2 more pass them, so the counter left at its
        // target then pays without another video.
        runFor(4.9);
        EXPECT_EQ(kv->getInt("earn"), o.coins);
        EXPECT_EQ(label(counter), std::to_string(o.target));
        runFor(0.2);
        EXPECT_EQ(kv->getInt("earn"), 2 * o.coins);
        press("CloseFreeCashPopup");
    }
}

TEST_F(FreeCashTest, OpeningTheOffersCreatesMissingCountersAndPaysOneAlreadyAboveItsTarget) {
    kv->setInt("AdsIncrement20000", 25);
    kv->setInt("AdsIncrement5000", 2);
    openOffers();
    rt.frame(step);
    // 25 is above the target of 20, yet one payout is made and the counter drops to 0, not to the
    // 5 left over. The other offer, at 2 of 5, is untouched.
    EXPECT_EQ(kv->getInt("earn"), 20000);
    EXPECT_EQ(kv->getInt("AdsIncrement20000"), 0);
    EXPECT_EQ(kv->getInt("AdsIncrement5000"), 2);
    for (const char* created : {"AdsIncrement2000", "AdsIncrement10000"}) {
        // A missing key also reads as 0, so the key itself has to be asked for.
        EXPECT_TRUE(kv->hasKey(created)) << created;
        EXPECT_EQ(kv->getInt(created), 0) << created;
    }
}

TEST_F(FreeCashTest, AWatchButtonSelectsItsOfferAndAVideoWatchedToTheEndCountsForIt) {
    openOffers();
    for (const Offer& o : offers) {
        SCOPED_TRACE(o.button);
        // With the callback cleared, finding one after the press proves that this press started a
        // video, not the offer before.
        video.lastCallback = nullptr;
        press(o.button);
        RewardManager* rewards = RewardManager::Instance(rt);
        EXPECT_EQ(toCode(rewards->RewardType), o.number);
        EXPECT_EQ(events.takeLastRequest(), toIndex(RewardManager::rewardedSequence));
        ASSERT_TRUE(video.lastCallback);
        video.fireResult(VideoAdsSdk::ShowResult::Finished);
        rt.frame(step);
        EXPECT_EQ(kv->getInt(o.counterKey), 1);
        EXPECT_EQ(label("AdsText" + std::to_string(o.number)), "1");
    }
}

TEST_F(FreeCashTest, OpeningTheOffersGetsTheRewardedNetworksReady) {
    startRewards();
    AdManager::Instance(rt)->adSequences[4] = {
        {AdNetwork::VIDEOADSREWARDEDVIDEO, AdNetwork::CHARTBOOSTREWARDEDVIDEO},
        AdNetwork::CHARTBOOSTREWARDEDVIDEO,
        false};
    EXPECT_FALSE(video.initialized);
    EXPECT_FALSE(chartboost.initialized);
    rt.loadScene("AdTestScene");
    rt.frame(step);
    EXPECT_TRUE(video.initialized);
    EXPECT_TRUE(chartboost.initialized);
    // A used-up Chartboost video is asked for again as the next one plays.
    chartboost.cacheRequests.clear();
    chartboost.rewardedCached = false;
    press("WatchAdFor2000");
    EXPECT_NE(std::find(chartboost.cacheRequests.begin(), chartboost.cacheRequests.end(),
                        "rewarded Default"),
              chartboost.cacheRequests.end());
}

TEST_F(FreeCashTest, WithoutARewardManagerAWatchButtonAsksForNoVideo) {
    rt.catalogue().add("AdsOnly", [](Scene& scene) {
        scene.create("AdManager").add<AdManager>().adSequences = rewardedTable();
    });
    rt.startWith("AdsOnly");
    rt.frame(step);
    rt.loadScene("AdTestScene");
    rt.frame(step);
    // Drops any request recorded so far, so that the empty result below speaks for the button
    // alone.
    events.takeLastRequest();
    press("WatchAdFor2000");
    EXPECT_EQ(events.takeLastRequest(), std::nullopt);
    EXPECT_TRUE(shows.empty());
}

// Offers 1 and 2 test their counters after the frame's delayed calls, offers 3 and 4 before
// them: a count made by a delayed call is paid within its frame by the first, a frame later by
// the second.
TEST_F(FreeCashTest, LateFrameOffersPayACountMadeInTheirFrameInFrameOffersTheNextFrame) {
    openOffers();
    RewardManager* rewards = RewardManager::Instance(rt);
    kv->setInt("AdsIncrement2000", 2);
    kv->setInt("AdsIncrement10000", 9);
    rt.frame(step);

    // Flag and type together select the offer; the zero-delay call then raises the counter from 2
    // to 3 within this frame, and offer 1 pays in it.
    rewards->is3000 = 1;
    rewards->RewardType = RewardId::FreeCash1;
    rewards->invoke(0.0f, &RewardManager::ManageAllRewards);
    rt.frame(step);
    EXPECT_EQ(kv->getInt("earn"), 3000);
    EXPECT_EQ(label("AdsText1"), "0");

    rewards->is10000 = 1;
    rewards->RewardType = RewardId::FreeCash3;
    rewards->invoke(0.0f, &RewardManager::ManageAllRewards);
    rt.frame(step);
    // Offer 3 looked at its counter while it was still 9, so its label lags behind the stored 10
    // and the coins arrive a frame later: 3000 + 10000 = 13000.
    EXPECT_EQ(kv->getInt("AdsIncrement10000"), 10);
    EXPECT_EQ(label("AdsText3"), "9");
    EXPECT_EQ(kv->getInt("earn"), 3000);
    rt.frame(step);
    EXPECT_EQ(kv->getInt("earn"), 13000);
    EXPECT_EQ(label("AdsText3"), "0");
}

TEST_F(FreeCashTest, CoinsStopAtTheLargestStoredValueInsteadOfWrapping) {
    openOffers();
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    kv->setInt("earn", most - 100);
    kv->setInt("AdsIncrement2000", 3);
    rt.frame(step);
    // Adding 3000 to a balance 100 below the maximum would overflow; it gains 100 instead, and the
    // counter is spent all the same.
    EXPECT_EQ(kv->getInt("earn"), most);
    EXPECT_EQ(kv->getInt("AdsIncrement2000"), 0);
}

} // namespace
