#pragma once

#include "AdManagerFixture.h"

#include "ads/RaceRewardDoubler.h"
#include "ads/RewardManager.h"
#include "platform/store/KeyValueStore.h"

#include <memory>
#include <vector>

namespace rr::testing {

// Holds the progress store ahead of the runtime, so that it outlives every script.
struct StoreHolder {
    std::unique_ptr<KeyValueStore> kv = KeyValueStore::inMemory();
};

// Stands in for the race controller: counts the doubled rewards it was asked to pay.
class StandInRace : public RaceRewardDoubler {
  public:
    explicit StandInRace(int& claims) : claims(claims) {}
    void onCreate() override { publishRewardDoubler(); }
    void Claim2() override { ++claims; }

  private:
    int& claims;
};

// AdManagerTest's runtime and fakes with an in-memory progress store, a scene "Rewards" holding
// an AdManager and a RewardManager, and a scene "Race" holding the stand-in race controller.
// Sequence 3 (a fall-back of the Audience manager) and sequence 4 both show the video network's
// rewarded placement, without the launch skip.
class RewardsTest : public StoreHolder, public AdManagerTest {
  protected:
    RewardsTest() {
        rt.provide<KeyValueStore>(kv.get());
        rt.catalogue().add("Rewards", [](Scene& scene) {
            scene.create("AdManager").add<AdManager>().adSequences = rewardedTable();
            scene.create("RewardManager").add<RewardManager>();
        });
        rt.catalogue().add("Race",
                           [this](Scene& scene) { scene.create("Race").add<StandInRace>(claims); });
    }

    static std::vector<AdSequence> rewardedTable() {
        using N = AdNetwork;
        std::vector<AdSequence> table(3, AdSequence{{N::CHARTBOOST}, N::EMPTY, false});
        table.push_back({{N::VIDEOADSREWARDEDVIDEO}, N::EMPTY, false});
        table.push_back({{N::VIDEOADSREWARDEDVIDEO}, N::EMPTY, false});
        return table;
    }

    RewardManager& startRewards() {
        rt.startWith("Rewards");
        rt.frame(step);
        RewardManager* rewards = RewardManager::Instance(rt);
        EXPECT_NE(rewards, nullptr);
        return *rewards;
    }

    // A rewarded video requested on that sequence, ending with that result.
    void watch(int sequenceId, VideoAdsSdk::ShowResult result = VideoAdsSdk::ShowResult::Finished) {
        video.lastCallback = nullptr;
        AdManager::Instance(rt)->ShowSequence(sequenceId);
        ASSERT_TRUE(video.lastCallback) << "no rewarded video shown";
        video.fireResult(result);
    }

    void runFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / step + 0.5); ++i)
            rt.frame(step);
    }

    int claims = 0;
};

} // namespace rr::testing
