/*
 * Checks how the ends of rewarded videos, told differently by two ad networks, reach an
 * AdManager's listeners as one kind of result paired with the sequence that asked. The fixture
 * starts a manager and records what its listener hears; tests then request a video, fire the fake
 * network's callbacks by hand and compare the record. Requests alternate between the networks, so
 * the order of earlier requests decides which fake must answer.
 */
#include "AdManagerFixture.h"

using namespace rr;
using namespace rr::testing;
using N = AdNetwork;

namespace {

class RewardedTest : public AdManagerTest {
  protected:
    // The shipped rewarded sequence at id 4, interstitial sequences before it.
    AdManager& startRewarded() {
        // A sequence's id is its index: four fillers take 0 to 3, so the next one lands at 4,
        // which listeners hear as AdSequenceId::RewardedVideo.
        std::vector<AdSequence> sequences(4, AdSequence{{N::CHARTBOOST}, N::EMPTY, true});
        sequences.push_back({{N::VIDEOADSREWARDEDVIDEO, N::CHARTBOOSTREWARDEDVIDEO},
                             N::CHARTBOOSTREWARDEDVIDEO,
                             false});
        AdManager& m = start(sequences);
        m.onRewardedVideoResult(
            [this](AdManager::RequestedBy sequence, RewardedVideoResult result) {
                heard.push_back({sequence, result});
            });
        return m;
    }
    std::vector<std::pair<AdManager::RequestedBy, RewardedVideoResult>> heard;
};

TEST_F(RewardedTest, TheVideoNetworksResultIsToldWithTheRequestingSequence) {
    const std::pair<VideoAdsSdk::ShowResult, RewardedVideoResult> results[] = {
        {VideoAdsSdk::ShowResult::Finished, RewardedVideoResult::Finished},
        {VideoAdsSdk::ShowResult::Skipped, RewardedVideoResult::Skipped},
        {VideoAdsSdk::ShowResult::Failed, RewardedVideoResult::Failed},
    };
    AdManager& m = startRewarded();
    for (const auto& [sdk, game] : results) {
        // Dropping the previous round's callback keeps fireResult from answering with a stale one.
        video.lastCallback = nullptr;
        m.ShowSequence(4);
        if (shows.back() != "VideoAds:rewardedVideo") {
            // The rotation's other half: Chartboost's video ends, and back to the video network.
            chartboost.fireClosed(AdKind::RewardedVideo);
            m.ShowSequence(4);
        }
        ASSERT_EQ(shows.back(), "VideoAds:rewardedVideo");
        // Closing Chartboost's video above may have recorded a result of its own; only the video
        // network's may remain for the comparison.
        heard.clear();
        video.fireResult(sdk);
        EXPECT_EQ(heard, (std::vector<std::pair<AdManager::RequestedBy, RewardedVideoResult>>{
                             {AdSequenceId::RewardedVideo, game}}));
    }
}

TEST_F(RewardedTest, ChartboostCompletionFinishesAndAnEarlyCloseSkips) {
    AdManager& m = startRewarded();
    video.ready["rewardedVideo"] = false;
    m.ShowSequence(4); // video not ready: falls over to Chartboost
    EXPECT_EQ(shows, (ShowLedger{"ChartboostRewarded"}));
    // Completion and then close must add up to one Finished, with no Skipped added by the close.
    chartboost.fireCompleted(25);
    chartboost.fireClosed(AdKind::RewardedVideo);
    EXPECT_EQ(heard, (std::vector<std::pair<AdManager::RequestedBy, RewardedVideoResult>>{
                         {AdSequenceId::RewardedVideo, RewardedVideoResult::Finished}}));

    heard.clear();
    // The fail-over above still used up the video network's turn, so this request comes to
    // Chartboost; a close without a completion is Skipped.
    m.ShowSequence(4); // Chartboost's own slot
    chartboost.fireClosed(AdKind::RewardedVideo);
    EXPECT_EQ(heard, (std::vector<std::pair<AdManager::RequestedBy, RewardedVideoResult>>{
                         {AdSequenceId::RewardedVideo, RewardedVideoResult::Skipped}}));

    heard.clear();
    chartboost.fireClosed(AdKind::Interstitial);
    chartboost.fireClosed(AdKind::RewardedVideo); // nothing of ours on screen
    EXPECT_TRUE(heard.empty());
}

// Shown by hand, outside any request: no sequence asked for it, so none is told.
TEST_F(RewardedTest, AVideoShownOutsideARequestIsToldWithoutASequence) {
    AdManager& m = startRewarded();
    ASSERT_TRUE(m.showAdNetwork(N::VIDEOADSREWARDEDVIDEO));
    ASSERT_EQ(shows.back(), "VideoAds:rewardedVideo");
    video.fireResult(VideoAdsSdk::ShowResult::Finished);
    EXPECT_EQ(heard, (std::vector<std::pair<AdManager::RequestedBy, RewardedVideoResult>>{
                         {std::nullopt, RewardedVideoResult::Finished}}));
}

TEST_F(RewardedTest, ListenersCanLeave) {
    AdManager& m = startRewarded();
    int calls = 0;
    const auto id =
        m.onRewardedVideoResult([&](AdManager::RequestedBy, RewardedVideoResult) { ++calls; });
    EXPECT_NE(id, 0u);
    m.ShowSequence(4);
    video.fireResult(VideoAdsSdk::ShowResult::Finished);
    // The single call counted below comes from the result before this removal; the later result
    // must add none.
    m.removeRewardedVideoListener(id);
    m.ShowSequence(4);
    m.ShowSequence(4);
    video.fireResult(VideoAdsSdk::ShowResult::Finished);
    EXPECT_EQ(calls, 1);
}

TEST_F(RewardedTest, TheCompletionNotificationIsHeardOnlyWhileEnabled) {
    AdManager& m = startRewarded();
    EXPECT_EQ(chartboost.completed.size(), 1u);
    // Disabling must drop both Chartboost handlers, and enabling must add each back once: a count
    // of 2 would mean results handled twice.
    m.setEnabled(false);
    EXPECT_EQ(chartboost.completed.size(), 0u);
    EXPECT_EQ(chartboost.closed.size(), 0u);
    m.setEnabled(true);
    EXPECT_EQ(chartboost.completed.size(), 1u);
    EXPECT_EQ(chartboost.closed.size(), 1u);
}

TEST_F(RewardedTest, AResultForAManagerThatIsGoneIsDropped) {
    AdManager& m = startRewarded();
    m.ShowSequence(4);
    ASSERT_TRUE(video.lastCallback);
    // Taken while the manager lives, because m dangles once it is destroyed, whereas the Ref can
    // still be tested.
    const Ref<AdManager> manager(&m);
    rt.destroy(m.object());
    rt.frame(step);
    ASSERT_FALSE(manager);
    EXPECT_EQ(chartboost.completed.size(), 0u);
    // The fake still holds the callback from before the destruction. The record belongs to the
    // fixture and outlives the manager, so a stray call would show up in it.
    video.fireResult(VideoAdsSdk::ShowResult::Finished);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(AdManager::Instance(rt), nullptr);
}

} // namespace
