#pragma once

#include "ads/AdManager.h"
#include "ads/RaceRewardDoubler.h"
#include "ads/RewardId.h"
#include "platform/runtime/Script.h"

#include <map>

namespace rr {

class Runtime;

// The reward dispatcher, a singleton kept across loads. A caller selects what the next rewarded
// video pays (RewardType, and for the free cash offers that offer's flag) and then asks
// AdManager for sequence 4. A video shown for sequence 4 and watched to its end pays what was
// selected when it was shown: one counted video toward a free cash offer, or the race's doubled
// level reward. A skipped, failed or unavailable video pays nothing and leaves the selection as
// it was; so does a rewarded video that any other sequence showed. Each video takes a ticket as
// it is shown and pays exactly once, for what it was shown for: an end told after the player
// chose another offer still counts toward the offer the video was watched for, one told after
// the race that asked was left pays nothing. A direct ManageAllRewards pays the current
// selection at most once per reward type per second.
class RewardManager : public Script {
  public:
    // The ad sequence whose rewarded videos pay.
    static constexpr AdSequenceId rewardedSequence = AdSequenceId::RewardedVideo;
    // How long a payout locks its reward type, and keeps its offer's flag raised.
    static constexpr float lockSeconds = 1.0f;

    // The singleton: the recorded instance, or else the first RewardManager among the loaded
    // scenes, which is then recorded and kept across loads. Null when there is none: every
    // caller tests it.
    static RewardManager* Instance(Runtime& runtime);

    // The free cash offers or the race's doubled reward. Never cleared by a payout.
    RewardId RewardType = RewardId::None;
    // Offer 1, 2, 3, 4 selected and not yet paid.
    int is3000 = 0;
    int is5000 = 0;
    int is10000 = 0;
    int is20000 = 0;

    // Pays the selected reward (a free cash offer only while its flag is up), once per type per
    // second: a repeated call within the second of a payout pays nothing.
    void ManageAllRewards();
    // Delayed resets, each clearing one field (the names are the game's own: ResetIS15000
    // clears is10000).
    void ResetABFreeCash1();
    void ResetIS2000();
    void ResetABFreeCash2();
    void ResetIS5000();
    void ResetABFreeCash3();
    void ResetIS15000();
    void ResetABFreeCash4();
    void ResetIS50000();
    void ResetABFreeTime();

    // A rewarded video handed to its network: a sequence-4 one takes a ticket for the reward
    // selected now (and, for the doubled reward, the race that asked).
    void rewardedVideoShown(AdManager::ShowId show, int sequenceId);
    // How a rewarded video ended, as AdManager tells it: pays only a sequence-4 video watched to
    // its end, once, for the reward its ticket holds; the doubled reward only while the race that
    // asked is still there.
    void rewardedVideoEnded(AdManager::ShowId show, int sequenceId, RewardedVideoResult result);

    // The lock of a reward type is held: it paid less than a second ago. For tests.
    bool locked(RewardId rewardType) const;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

  private:
    struct FreeCashReward;
    static const FreeCashReward& freeCash(RewardId rewardType);
    static bool isFreeCash(RewardId rewardType);
    void payFreeCash(const FreeCashReward& reward);
    void payDoubledReward();
    void becomeInstance();
    void listen();
    void stopListening();

    int abFreeCash1 = 0;
    int abFreeCash2 = 0;
    int abFreeCash3 = 0;
    int abFreeCash4 = 0;
    int abFreeTime = 0;
    bool duplicate = false;
    Ref<AdManager> listenedTo;
    AdManager::ListenerId shownListener = 0;
    AdManager::ListenerId endedListener = 0;
    struct Ticket {
        RewardId rewardType = RewardId::None;
        Ref<RaceRewardDoubler> race;
    };
    std::map<AdManager::ShowId, Ticket> tickets;
};

} // namespace rr
