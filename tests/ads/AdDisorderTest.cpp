#include "RewardsFixture.h"

#include "platform/app/Log.h"

#include <functional>
#include <string>
#include <vector>

using namespace rr;
using namespace rr::testing;
using Result = VideoAdsSdk::ShowResult;
using N = AdNetwork;

namespace {

// The networks misbehaving while a rewarded video pays: callbacks told twice, in the wrong
// order, late (after the scene that asked was left, or after another reward was selected), or
// never. Each rewarded video pays at most once, and only when it was watched to its end.
class AdDisorderTest : public RewardsTest {
  protected:
    AdDisorderTest() {
        Log::setLevel(LogLevel::Info);
        Log::setSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~AdDisorderTest() override {
        Log::setSink({});
        Log::setLevel(LogLevel::Warn);
    }

    AdManager& ads() { return *AdManager::Instance(rt); }
    void onChartboost() { ads().adSequences[4] = {{N::CHARTBOOSTREWARDEDVIDEO}, N::EMPTY, false}; }
    // Offer 1 selected, as its button does, and its video asked for.
    void watchForOffer1(RewardManager& rewards) {
        rewards.is3000 = 1;
        rewards.RewardType = RewardId::FreeCash1;
        ads().ShowSequence(RewardManager::rewardedSequence);
    }
    void inRace() {
        rt.loadScene("Race");
        rt.frame(step);
    }
    bool logged(const std::string& text) const {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> lines;
};

// What the network tells after the video was handed to it, and what that must pay.
struct Telling {
    const char* name;
    bool chartboost; // else the video network
    std::function<void()> tell;
    int counted;
};

TEST_F(AdDisorderTest, EachVideoPaysAtMostOnceWhateverItsNetworkTells) {
    const auto vid = [this](std::vector<Result> results) {
        return [this, results] {
            for (Result r : results)
                video.fireResult(r);
        };
    };
    const auto cb = [this](std::vector<const char*> events) {
        return [this, events] {
            for (std::string e : events) {
                if (e == "completed")
                    chartboost.fireCompleted();
                else
                    chartboost.fireClosed(AdKind::RewardedVideo);
            }
        };
    };
    const Telling cases[] = {
        {"finished", false, vid({Result::Finished}), 1},
        {"finished twice", false, vid({Result::Finished, Result::Finished}), 1},
        {"skipped, then finished", false, vid({Result::Skipped, Result::Finished}), 0},
        {"failed, then finished", false, vid({Result::Failed, Result::Finished}), 0},
        {"skipped", false, vid({Result::Skipped}), 0},
        {"never told", false, vid({}), 0},
        {"completed, closed", true, cb({"completed", "closed"}), 1},
        {"completed twice, closed twice", true, cb({"completed", "completed", "closed", "closed"}),
         1},
        {"the pair twice", true, cb({"completed", "closed", "completed", "closed"}), 1},
        {"closed, then completed", true, cb({"closed", "completed"}), 0},
        {"closed twice", true, cb({"closed", "closed"}), 0},
    };
    RewardManager& rewards = startRewards();
    int counted = 0;
    for (const Telling& c : cases) {
        SCOPED_TRACE(c.name);
        ads().adSequences[4] = c.chartboost
                                   ? AdSequence{{N::CHARTBOOSTREWARDEDVIDEO}, N::EMPTY, false}
                                   : AdSequence{{N::VIDEOADSREWARDEDVIDEO}, N::EMPTY, false};
        shows.clear();
        watchForOffer1(rewards);
        ASSERT_EQ(shows.size(), 1u);
        c.tell();
        counted += c.counted;
        EXPECT_EQ(kv->getInt("AdsIncrement2000"), counted);
        // The selection stays for a video that did not pay; a paid one clears it a second later.
        runFor(1.05);
        EXPECT_EQ(rewards.is3000, c.counted ? 0 : 1);
        // A Chartboost video never told its end is given up once its time is out.
        if (c.chartboost)
            chartboost.fireClosed(AdKind::RewardedVideo);
    }
}

TEST_F(AdDisorderTest, AnEndToldAfterItsRaceWasLeftPaysNoOtherRace) {
    RewardManager& rewards = startRewards();
    inRace();
    rewards.RewardType = RewardId::DoubledLevelReward;
    ads().ShowSequence(RewardManager::rewardedSequence);
    const auto lateEnd = video.lastCallback;
    rt.loadScene("Rewards"); // back to the garage, then into the next race
    rt.frame(step);
    inRace();
    EXPECT_EQ(rewards.RewardType, RewardId::DoubledLevelReward);
    lines.clear();
    lateEnd(Result::Finished);
    EXPECT_EQ(claims, 0);
    EXPECT_FALSE(rewards.locked(RewardId::DoubledLevelReward));
    EXPECT_TRUE(logged("was left; nothing paid"));
    // The new race's own video still pays it.
    ads().ShowSequence(RewardManager::rewardedSequence);
    video.fireResult(Result::Finished);
    EXPECT_EQ(claims, 1);
}

TEST_F(AdDisorderTest, ARaceVideoEndedAfterAnOfferWasChosenPaysNeither) {
    RewardManager& rewards = startRewards();
    inRace();
    rewards.RewardType = RewardId::DoubledLevelReward;
    ads().ShowSequence(RewardManager::rewardedSequence);
    const auto lateEnd = video.lastCallback;
    rt.loadScene("Rewards");
    rt.frame(step);
    rewards.is3000 = 1;
    rewards.RewardType = RewardId::FreeCash1; // the garage's offer, whose own video has not ended
    lateEnd(Result::Finished);
    EXPECT_EQ(kv->getInt("AdsIncrement2000"), 0);
    EXPECT_EQ(claims, 0);
    EXPECT_TRUE(logged("was left"));
}

TEST_F(AdDisorderTest, ALateEndPaysTheOfferItsVideoWasShownFor) {
    RewardManager& rewards = startRewards();
    watchForOffer1(rewards);
    const auto offer1End = video.lastCallback;
    rewards.is5000 = 1; // offer 2 chosen before offer 1's result came
    rewards.RewardType = RewardId::FreeCash2;
    ads().ShowSequence(RewardManager::rewardedSequence);
    const auto offer2End = video.lastCallback;
    offer1End(Result::Finished);
    EXPECT_EQ(kv->getInt("AdsIncrement2000"), 1);
    EXPECT_EQ(kv->getInt("AdsIncrement5000"), 0);
    EXPECT_EQ(rewards.RewardType, RewardId::FreeCash2); // the player's choice stays
    offer2End(Result::Finished);
    offer1End(Result::Finished); // told again: paid already
    EXPECT_EQ(kv->getInt("AdsIncrement2000"), 1);
    EXPECT_EQ(kv->getInt("AdsIncrement5000"), 1);
}

TEST_F(AdDisorderTest, AnEndToldAfterTheRewardManagersWereGoneReachesNothing) {
    startRewards();
    inRace();
    RewardManager::Instance(rt)->RewardType = RewardId::DoubledLevelReward;
    ads().ShowSequence(RewardManager::rewardedSequence);
    const auto lateEnd = video.lastCallback;
    rt.destroy(RewardManager::Instance(rt)->object());
    rt.destroy(ads().object());
    rt.frame(step);
    ASSERT_EQ(AdManager::Instance(rt), nullptr);
    lateEnd(Result::Finished);
    chartboost.fireCompleted();
    EXPECT_EQ(claims, 0);
}

TEST_F(AdDisorderTest, AChartboostVideoThatNeverEndsHoldsBackTheNextUntilItsTimeIsOut) {
    RewardManager& rewards = startRewards();
    onChartboost();
    ads().answerTimeoutSeconds = 3.0;
    watchForOffer1(rewards);
    ASSERT_EQ(shows, (ShowLedger{"ChartboostRewarded"}));
    // Its end is never told: the next request shows nothing rather than risk paying the next
    // video for this one's late completion.
    ads().ShowSequence(RewardManager::rewardedSequence);
    EXPECT_EQ(shows.size(), 1u);
    EXPECT_TRUE(logged("has not told its end yet"));
    runFor(3.1);
    lines.clear();
    ads().ShowSequence(RewardManager::rewardedSequence);
    EXPECT_EQ(shows.size(), 2u);
    EXPECT_TRUE(logged("never told its end; it pays nothing"));
    chartboost.fireCompleted();
    chartboost.fireClosed(AdKind::RewardedVideo);
    EXPECT_EQ(kv->getInt("AdsIncrement2000"), 1);
}

TEST_F(AdDisorderTest, AnAdMobLoadThatNeverAnswersCountsAsFailedOnceItsTimeIsOut) {
    setup = [](AdManager& m) { m.answerTimeoutSeconds = 3.0; };
    AdManager& m = start({{{N::ADMOBINTERSTITIAL}, N::VIDEOADS, false}});
    m.ShowSequence(0); // asks AdMob to load, which never answers: falls over
    EXPECT_EQ(shows, (ShowLedger{"VideoAds"}));
    EXPECT_EQ(admob.interstitialsCreated, 1);
    for (int i = 0; i < static_cast<int>(2.9 / step); ++i)
        rt.frame(step);
    m.ShowSequence(0);
    EXPECT_EQ(admob.interstitialsCreated, 1); // still waiting
    for (int i = 0; i < static_cast<int>(0.2 / step); ++i)
        rt.frame(step);
    lines.clear();
    m.ShowSequence(0); // out of time: a failure, asked again, and the fail-over shows
    EXPECT_EQ(m.adMobState().interstitialFailedCounter, 1);
    EXPECT_EQ(admob.interstitialsCreated, 2);
    EXPECT_EQ(shows, (ShowLedger{"VideoAds", "VideoAds", "VideoAds"}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("failed to load (no answer in 3 s)"), std::string::npos) << lines[0];
    admob.fireLoaded(); // the new request answers
    m.ShowSequence(0);
    EXPECT_EQ(shows.back(), "AdMob");
}

TEST_F(AdDisorderTest, AdMobEventsToldTwiceOrAfterTheManagerWasGoneAreHarmless) {
    AdManager& m = start({{{N::ADMOBINTERSTITIAL}, N::EMPTY, false}});
    m.ShowSequence(0);
    admob.fireLoaded();
    admob.fireLoaded();
    m.ShowSequence(0);
    EXPECT_EQ(shows, (ShowLedger{"AdMob"}));
    FakeInterstitial* shown = admob.current();
    const AdMobInterstitialEvents told = shown->events; // what a careless SDK keeps calling
    admob.fireClosed();
    told.closed();
    told.failedToLoad("No fill");
    EXPECT_EQ(m.adMobState().interstitialFailedCounter, 1);
    EXPECT_FALSE(m.adMobState().interstitialShowed);
    rt.destroy(m.object());
    rt.frame(step);
    told.closed();
    told.loaded();
    told.failedToLoad("No fill");
    EXPECT_EQ(AdManager::Instance(rt), nullptr);
}

} // namespace
