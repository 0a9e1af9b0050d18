#include "ads/RewardManager.h"

#include "ads/RaceRewardDoubler.h"
#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "shell/ProgressStore.h"

namespace rr {

// One free cash reward type: its lock, its offer's flag, the counter it adds to and the two
// delayed resets. The reset names carry the game's own irregular numbers.
struct RewardManager::FreeCashReward {
    int RewardManager::*lock;
    int RewardManager::*flag;
    const FixedKey* counterKey;
    void (RewardManager::*resetLock)();
    void (RewardManager::*resetFlag)();
};

RewardManager* RewardManager::Instance(Runtime& runtime) {
    // Held by reference, so the assignment below records the instance for later callers too.
    Ref<RewardManager>& slot = runtime.instanceSlot<RewardManager>();
    if (!slot) {
        if (RewardManager* found = runtime.findObjectOfType<RewardManager>()) {
            slot = found;
            runtime.keepAcrossLoads(found->object());
        }
    }
    return slot.get();
}

void RewardManager::becomeInstance() {
    runtime().instanceSlot<RewardManager>() = this;
    runtime().keepAcrossLoads(object());
}

void RewardManager::onCreate() {
    const Ref<RewardManager>& slot = runtime().instanceSlot<RewardManager>();
    if (slot && slot.get() != this) {
        // A scene loaded again brings its own dispatcher; the first one stays the only one.
        duplicate = true;
        // The duplicate flag is set as well as the object destroyed, so that an onStart still to
        // come neither takes over the slot nor listens.
        runtime().destroy(object());
        return;
    }
    becomeInstance();
}

void RewardManager::onStart() {
    if (duplicate)
        return;
    becomeInstance();
    listen();
}

void RewardManager::onFrame() {
    // The ad manager may come later than this one (or come again): listen to whichever is there.
    if (!listenedTo)
        listen();
}

// A duplicate never listened, so for it this only resets empty fields.
void RewardManager::onDestroy() {
    stopListening();
}

void RewardManager::listen() {
    // Dropping the old listeners first keeps a repeated call from registering twice, which would
    // report each video's end two times.
    stopListening();
    AdManager* ads = AdManager::Instance(runtime());
    if (!ads)
        return;
    // The listeners hold a handle instead of a bare this, so an event told after this object is
    // gone finds null and does nothing.
    const Ref<RewardManager> self(this);
    shownListener = ads->onRewardedVideoShown([self](AdManager::ShowId show, int sequenceId) {
        if (RewardManager* rewards = self.get())
            rewards->rewardedVideoShown(show, sequenceId);
    });
    endedListener = ads->onRewardedVideoEnded(
        [self](AdManager::ShowId show, int sequenceId, RewardedVideoResult result) {
            if (RewardManager* rewards = self.get())
                rewards->rewardedVideoEnded(show, sequenceId, result);
        });
    // Set last, and only when an ad manager was found; while it is null, onFrame tries again each
    // frame.
    listenedTo = ads;
}

void RewardManager::stopListening() {
    // When the ad manager is already gone there is nothing to remove from, and the ids are simply
    // forgotten.
    if (AdManager* ads = listenedTo.get()) {
        ads->removeRewardedVideoListener(shownListener);
        ads->removeRewardedVideoListener(endedListener);
    }
    listenedTo.reset();
    shownListener = 0;
    endedListener = 0;
}

// The free cash rewards, in the order of their offers.
const RewardManager::FreeCashReward& RewardManager::freeCash(RewardId rewardType) {
    static const FreeCashReward table[] = {
        {&RewardManager::abFreeCash1, &RewardManager::is3000, &keys::AdsIncrement2000,
         &RewardManager::ResetABFreeCash1, &RewardManager::ResetIS2000},
        {&RewardManager::abFreeCash2, &RewardManager::is5000, &keys::AdsIncrement5000,
         &RewardManager::ResetABFreeCash2, &RewardManager::ResetIS5000},
        {&RewardManager::abFreeCash3, &RewardManager::is10000, &keys::AdsIncrement10000,
         &RewardManager::ResetABFreeCash3, &RewardManager::ResetIS15000},
        {&RewardManager::abFreeCash4, &RewardManager::is20000, &keys::AdsIncrement20000,
         &RewardManager::ResetABFreeCash4, &RewardManager::ResetIS50000},
    };
    return table[toCode(rewardType) - toCode(RewardId::FreeCash1)];
}

bool RewardManager::isFreeCash(RewardId rewardType) {
    switch (rewardType) {
    case RewardId::FreeCash1:
    case RewardId::FreeCash2:
    case RewardId::FreeCash3:
    case RewardId::FreeCash4:
        return true;
    case RewardId::None:
    case RewardId::DoubledLevelReward:
        break;
    }
    return false;
}

void RewardManager::rewardedVideoShown(AdManager::ShowId show, int sequenceId) {
    // Only sequence 4 is asked for after a selection; any other rewarded video would pay for
    // whatever was selected last.
    if (sequenceId != toIndex(rewardedSequence))
        return;
    // The ticket holds what is selected now: an offer whose flag is down is not selected, and a
    // video shown for nothing pays nothing.
    Ticket ticket;
    if (isFreeCash(RewardType) && this->*freeCash(RewardType).flag == 1)
        ticket.rewardType = RewardType;
    if (RewardType == RewardId::DoubledLevelReward) {
        ticket.rewardType = RewardId::DoubledLevelReward;
        ticket.race = RaceRewardDoubler::current(runtime());
    }
    tickets[show] = ticket;
}

void RewardManager::rewardedVideoEnded(AdManager::ShowId show, int sequenceId,
                                       RewardedVideoResult result) {
    if (sequenceId != toIndex(rewardedSequence))
        return;
    const auto it = tickets.find(show);
    if (it == tickets.end()) {
        Log::info("rewards: the end of a rewarded video that was not asked for here; nothing paid");
        return;
    }
    const Ticket ticket = it->second;
    tickets.erase(it);
    if (result != RewardedVideoResult::Finished) {
        Log::info("rewards: the rewarded video was not watched to its end; nothing paid");
        return;
    }
    if (ticket.rewardType == RewardId::None) {
        Log::info("rewards: no reward was selected for the rewarded video; nothing paid");
        return;
    }
    if (ticket.rewardType == RewardId::DoubledLevelReward &&
        ticket.race.get() != RaceRewardDoubler::current(runtime())) {
        Log::info("rewards: the race that asked for the doubled reward was left; nothing paid");
        return;
    }
    // The video was watched for what its ticket holds, whatever the player chose meanwhile; its
    // ticket is gone, so it pays once. The lock of the last payout does not hold it back: game
    // time stands still while an ad is open, so a second video can end within that second.
    if (isFreeCash(ticket.rewardType))
        payFreeCash(freeCash(ticket.rewardType));
    else
        payDoubledReward();
}

void RewardManager::ManageAllRewards() {
    if (isFreeCash(RewardType)) {
        const FreeCashReward& reward = freeCash(RewardType);
        if (this->*reward.lock == 0 && this->*reward.flag == 1)
            payFreeCash(reward);
    } else if (RewardType == RewardId::DoubledLevelReward && abFreeTime == 0) {
        payDoubledReward();
    }
}

void RewardManager::payFreeCash(const FreeCashReward& reward) {
    KeyValueStore* kv = runtime().service<KeyValueStore>();
    if (!kv) {
        Log::error("rewards: no progress store; the rewarded video was not counted");
        return;
    }
    this->*reward.lock = 1;
    ProgressStore(*kv).addInt(*reward.counterKey, 1);
    invoke(lockSeconds, reward.resetLock);
    invoke(lockSeconds, reward.resetFlag);
}

void RewardManager::payDoubledReward() {
    RaceRewardDoubler* race = RaceRewardDoubler::current(runtime());
    if (!race) {
        Log::info("rewards: the race was left before its doubled reward; nothing paid");
        return;
    }
    abFreeTime = 1;
    runtime().clock().setTimeScale(1.0f);
    race->Claim2();
    invoke(lockSeconds, &RewardManager::ResetABFreeTime);
}

bool RewardManager::locked(RewardId rewardType) const {
    if (isFreeCash(rewardType))
        return this->*freeCash(rewardType).lock != 0;
    return rewardType == RewardId::DoubledLevelReward && abFreeTime != 0;
}

void RewardManager::ResetABFreeCash1() {
    abFreeCash1 = 0;
}
void RewardManager::ResetIS2000() {
    is3000 = 0;
}
void RewardManager::ResetABFreeCash2() {
    abFreeCash2 = 0;
}
void RewardManager::ResetIS5000() {
    is5000 = 0;
}
void RewardManager::ResetABFreeCash3() {
    abFreeCash3 = 0;
}
void RewardManager::ResetIS15000() {
    is10000 = 0;
}
void RewardManager::ResetABFreeCash4() {
    abFreeCash4 = 0;
}
void RewardManager::ResetIS50000() {
    is20000 = 0;
}
void RewardManager::ResetABFreeTime() {
    abFreeTime = 0;
}

} // namespace rr
