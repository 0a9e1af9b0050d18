/*
 * Follows a video from its end to the payout in RewardManager. A caller selects a reward through
 * RewardType and, for free cash, a flag; watch then requests a video and reports its result, and
 * the manager adds one to a stored counter or asks the live race for the doubled reward. A payout
 * locks its type for about a second, after which delayed resets lower the lock and the free-cash
 * flag. Frames therefore have to run before a step that expects the lock gone, and many cases turn
 * on when and how often an end is reported.
 */
#include "RewardsFixture.h"

#include "platform/app/Log.h"

#include <string>

using namespace rr;
using namespace rr::testing;
using Result = VideoAdsSdk::ShowResult;

namespace {

using RewardManagerTest = RewardsTest;

// Ties a type to its flag, held as a pointer to member, and to its counter, so one loop can cover
// the four types and also check those that must not change.
struct FreeCashType {
    RewardId type;
    int RewardManager::*flag;
    const char* counterKey;
};
const FreeCashType freeCashTypes[] = {
    {RewardId::FreeCash1, &RewardManager::is3000, "AdsIncrement2000"},
    {RewardId::FreeCash2, &RewardManager::is5000, "AdsIncrement5000"},
    {RewardId::FreeCash3, &RewardManager::is10000, "AdsIncrement10000"},
    {RewardId::FreeCash4, &RewardManager::is20000, "AdsIncrement20000"},
};

TEST_F(RewardManagerTest, EachFreeCashTypeCountsOneVideoOnItsOwnCounter) {
    RewardManager& rewards = startRewards();
    for (const FreeCashType& t : freeCashTypes) {
        SCOPED_TRACE(t.counterKey);
        rewards.*t.flag = 1;
        rewards.RewardType = t.type;
        watch(toIndex(RewardManager::rewardedSequence));
        // The counters add up over the loop: when FreeCash2 has just been paid, FreeCash1 still
        // holds its 1 and the two later types are at 0.
        for (const FreeCashType& other : freeCashTypes)
            EXPECT_EQ(kv->getInt(other.counterKey), toCode(other.type) <= toCode(t.type) ? 1 : 0);
        EXPECT_TRUE(rewards.locked(t.type));
        EXPECT_EQ(rewards.RewardType, t.type); // never cleared by a payout
        EXPECT_EQ(rewards.*t.flag, 1);
        runFor(1.05); // the flag and the lock clear a second later
        EXPECT_EQ(rewards.*t.flag, 0);
        EXPECT_FALSE(rewards.locked(t.type));
    }
}

TEST_F(RewardManagerTest, TheResetsClearTheFieldsTheirIrregularNamesDoNotSay) {
    // The pairs follow the field that is cleared, not the name: ResetIS15000 lowers is10000 and
    // ResetIS50000 lowers is20000.
    const std::pair<void (RewardManager::*)(), int RewardManager::*> resets[] = {
        {&RewardManager::ResetIS2000, &RewardManager::is3000},
        {&RewardManager::ResetIS5000, &RewardManager::is5000},
        {&RewardManager::ResetIS15000, &RewardManager::is10000},
        {&RewardManager::ResetIS50000, &RewardManager::is20000},
    };
    RewardManager& rewards = startRewards();
    for (const auto& [reset, cleared] : resets) {
        // Raising all four flags anew shows that a reset lowers one and leaves the other three.
        for (const FreeCashType& t : freeCashTypes)
            rewards.*t.flag = 1;
        (rewards.*reset)();
        for (const FreeCashType& t : freeCashTypes)
            EXPECT_EQ(rewards.*t.flag, t.flag == cleared ? 0 : 1) << t.counterKey;
    }
}

TEST_F(RewardManagerTest, ACompletionToldTwicePaysOnceAndTheTypeCountsAgainAfterASecond) {
    RewardManager& rewards = startRewards();
    rewards.is3000 = 1;
    rewards.RewardType = RewardId::FreeCash1;
    watch(toIndex(RewardManager::rewardedSequence));
    video.fireResult(Result::Finished); // the network tells it again
    EXPECT_EQ(kv->getInt("AdsIncrement2000"), 1);
    // The flag is still up here, so it is the lock that stops this call.
    rewards.ManageAllRewards(); // and anything else within the second
    EXPECT_EQ(kv->getInt("AdsIncrement2000"), 1);

    runFor(1.05);
    rewards.ManageAllRewards(); // the flag was cleared with the payout: nothing selected
    EXPECT_EQ(kv->getInt("AdsIncrement2000"), 1);
    rewards.is3000 = 1;
    watch(toIndex(RewardManager::rewardedSequence));
    EXPECT_EQ(kv->getInt("AdsIncrement2000"), 2);
}

// Game time stands still while an ad is open, so a second video may start and end within the
// second after the last payout; the earlier payout's delayed resets may also come while it plays.
TEST_F(RewardManagerTest, EveryVideoWatchedToItsEndPaysEvenWithinTheSecondOfTheLast) {
    RewardManager& rewards = startRewards();
    rewards.is3000 = 1;
    rewards.RewardType = RewardId::FreeCash1;
    watch(toIndex(RewardManager::rewardedSequence));
    rewards.is3000 = 1; // the offer's button again, at once
    // Counts although the lock of the first payout is still on: a new video's end is let through
    // once, while its repeat below is not.
    watch(toIndex(RewardManager::rewardedSequence));
    EXPECT_EQ(kv->getInt("AdsIncrement2000"), 2);
    video.fireResult(Result::Finished); // that video's end told again
    EXPECT_EQ(kv->getInt("AdsIncrement2000"), 2);

    runFor(0.9);
    rewards.is3000 = 1;
    AdManager::Instance(rt)->ShowSequence(RewardManager::rewardedSequence);
    // 0.9 + 0.2 seconds pass the one-second mark with the video still open. It pays although the
    // flag reads 0 by then, so the selection has to be the one that stood at the request.
    runFor(0.2); // the last payout's resets clear the flag and the lock before the end is told
    EXPECT_EQ(rewards.is3000, 0);
    video.fireResult(Result::Finished);
    EXPECT_EQ(kv->getInt("AdsIncrement2000"), 3);
    EXPECT_TRUE(
        rewards.locked(RewardId::FreeCash1)); // a stray call within the second is still swallowed
    rewards.is3000 = 1;
    rewards.ManageAllRewards();
    EXPECT_EQ(kv->getInt("AdsIncrement2000"), 3);
}

TEST_F(RewardManagerTest, OnlyASequenceFourVideoWatchedToItsEndPaysAndOthersKeepTheSelection) {
    struct Case {
        const char* name;
        int sequenceId;
        Result result;
    };
    // Sequence 3 shows the same rewarded placement as 4, so the last row differs from a paid video
    // in its sequence id alone.
    const Case unpaid[] = {
        {"skipped", 4, Result::Skipped},
        {"failed", 4, Result::Failed},
        {"another sequence's video", 3, Result::Finished},
    };
    RewardManager& rewards = startRewards();
    rewards.is5000 = 1;
    rewards.RewardType = RewardId::FreeCash2;
    for (const Case& c : unpaid) {
        SCOPED_TRACE(c.name);
        watch(c.sequenceId, c.result);
        EXPECT_EQ(kv->getInt("AdsIncrement5000"), 0);
        EXPECT_EQ(rewards.is5000, 1);
        EXPECT_EQ(rewards.RewardType, RewardId::FreeCash2);
        EXPECT_FALSE(rewards.locked(RewardId::FreeCash2));
    }
    // A rewarded video shown outside any request pays nothing either.
    AdManager::Instance(rt)->showAdNetwork(AdNetwork::VIDEOADSREWARDEDVIDEO);
    video.fireResult(Result::Finished);
    EXPECT_EQ(kv->getInt("AdsIncrement5000"), 0);

    // Nothing is selected again here: flag and type survived the unpaid ends, so the first
    // finished video on sequence 4 counts.
    watch(toIndex(RewardManager::rewardedSequence));
    EXPECT_EQ(kv->getInt("AdsIncrement5000"), 1);
}

TEST_F(RewardManagerTest, ChartboostsCompletionPaysOnceForTheVideoItCompleted) {
    RewardManager& rewards = startRewards();
    AdManager::Instance(rt)->adSequences[4] = {
        {AdNetwork::CHARTBOOSTREWARDEDVIDEO}, AdNetwork::EMPTY, false};
    rewards.is20000 = 1;
    rewards.RewardType = RewardId::FreeCash4;
    AdManager::Instance(rt)->ShowSequence(4);
    // Two completions and a close come from one video, so the counter stops at 1.
    chartboost.fireCompleted();
    chartboost.fireCompleted();
    chartboost.fireClosed(AdKind::RewardedVideo);
    EXPECT_EQ(kv->getInt("AdsIncrement20000"), 1);
}

TEST_F(RewardManagerTest, NothingIsPaidForATypeWhoseFlagIsDownOrForAnUnknownType) {
    RewardManager& rewards = startRewards();
    // 1 is FreeCash1 with no flag raised; 0, 6 and -1 belong to none of the four offers.
    for (int type : {1, 0, 6, -1}) {
        rewards.RewardType = static_cast<RewardId>(type);
        watch(toIndex(RewardManager::rewardedSequence));
    }
    // Asking for the key is stricter than asking for 0: an unpaid video must not even create the
    // counter.
    for (const FreeCashType& t : freeCashTypes)
        EXPECT_FALSE(kv->hasKey(t.counterKey));
    EXPECT_EQ(claims, 0);
}

TEST_F(RewardManagerTest, TheDoubledRewardGoesToTheLiveRaceOncePerSecond) {
    RewardManager& rewards = startRewards();
    rt.loadScene("Race");
    rt.frame(step);
    rt.clock().setTimeScale(0.0f); // the claim panel pauses the race
    rewards.RewardType = RewardId::DoubledLevelReward;
    watch(toIndex(RewardManager::rewardedSequence));
    video.fireResult(Result::Finished);
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(rt.clock().timeScale(), 1.0f);
    EXPECT_TRUE(rewards.locked(RewardId::DoubledLevelReward));
    // The lock is gone after this, so a second video brings a second claim without choosing the
    // type again.
    runFor(1.05);
    watch(toIndex(RewardManager::rewardedSequence));
    EXPECT_EQ(claims, 2);
}

TEST_F(RewardManagerTest, TheDoubledRewardOfARaceThatWasLeftPaysNothingAndSaysSo) {
    std::vector<std::string> lines;
    Log::setLevel(LogLevel::Info);
    Log::setSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    RewardManager& rewards = startRewards();
    rt.loadScene("Race");
    rt.frame(step);
    rewards.RewardType = RewardId::DoubledLevelReward;
    AdManager::Instance(rt)->ShowSequence(RewardManager::rewardedSequence);
    // The loaded scene replaces the race, so when the video ends no doubler is left to take the
    // claim.
    rt.loadScene("Other"); // the race scene is gone before the video ends
    rt.frame(step);
    // 0.3 is neither paused nor normal speed, so it shows that an unpaid end leaves the time scale
    // as it was.
    rt.clock().setTimeScale(0.3f);
    // Drops the lines logged during the setup, so the count of two below is for this completion
    // alone.
    lines.clear();
    video.fireResult(Result::Finished);
    EXPECT_EQ(claims, 0);
    EXPECT_FALSE(rewards.locked(RewardId::DoubledLevelReward));
    EXPECT_EQ(rt.clock().timeScale(), 0.3f);
    ASSERT_EQ(lines.size(), 2u); // the network's line, then one of ours
    EXPECT_NE(lines[1].find("nothing paid"), std::string::npos) << lines[1];
    Log::setSink({});
    Log::setLevel(LogLevel::Warn);
}

TEST_F(RewardManagerTest, TheFirstManagerIsTheOnlyOneAndPaysOncePerVideo) {
    RewardManager& first = startRewards();
    EXPECT_EQ(&first.object().scene(), &rt.keptScene());
    rt.loadScene("Rewards"); // the splash scene again, with its own managers
    rt.frame(step);
    rt.frame(step);
    // The second load brought a RewardManager of its own, and two frames later the first is the
    // sole one left. Were both listening, the counter below would reach 2.
    EXPECT_EQ(rt.findObjectsOfType<RewardManager>(), (std::vector<RewardManager*>{&first}));
    EXPECT_EQ(RewardManager::Instance(rt), &first);
    first.is3000 = 1;
    first.RewardType = RewardId::FreeCash1;
    watch(toIndex(RewardManager::rewardedSequence));
    EXPECT_EQ(kv->getInt("AdsIncrement2000"), 1);

    // With the slot emptied, Instance has to find the living manager again instead of returning
    // null.
    rt.instanceSlot<RewardManager>().reset();
    EXPECT_EQ(RewardManager::Instance(rt), &first);
}

TEST_F(RewardManagerTest, ADispatcherThatCameBeforeTheAdManagerListensOnceItIsThere) {
    rt.catalogue().add("Alone", [](Scene& scene) { scene.create("R").add<RewardManager>(); });
    rt.catalogue().add("Ads", [](Scene& scene) {
        scene.create("AdManager").add<AdManager>().adSequences = rewardedTable();
    });
    rt.startWith("Alone");
    rt.frame(step);
    RewardManager* rewards = RewardManager::Instance(rt);
    ASSERT_NE(rewards, nullptr);
    EXPECT_EQ(AdManager::Instance(rt), nullptr);
    rt.loadScene("Ads");
    rt.frame(step);
    // The manager started with no AdManager to listen to and was kept across the scene change; by
    // the end of these frames it must have found the new one, or the video would count for
    // nothing.
    rt.frame(step);
    rewards->is10000 = 1;
    rewards->RewardType = RewardId::FreeCash3;
    watch(toIndex(RewardManager::rewardedSequence));
    EXPECT_EQ(kv->getInt("AdsIncrement10000"), 1);
}

TEST(RewardManagerAlone, InstanceIsNullWithoutAnyDispatcher) {
    // In a bare runtime with no scene started, the lookup gives null instead of creating a
    // manager, so callers have to check the result.
    Runtime rt;
    EXPECT_EQ(RewardManager::Instance(rt), nullptr);
}

} // namespace
