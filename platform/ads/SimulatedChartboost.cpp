/*
 * Keeps a slot for each ad kind and location, which goes from Empty through Caching to Cached, and
 * back to Empty when a load brings nothing or the ad is shown. The public interstitial and
 * rewarded-video calls all lead into the shared has, cache and show. Initialise has to come first,
 * since until then cache requests are dropped and has answers false. Load answers and ad endings
 * arrive later through weak handles, and listeners hear of an ending through deliver, so the
 * network's disorder applies to them.
 */
#include "platform/ads/SimulatedChartboost.h"

#include "platform/app/Log.h"

#include <algorithm>

namespace rr {

SimulatedChartboost::SimulatedChartboost(std::shared_ptr<AdSimulator> simulator,
                                         SimulatedNetworkSettings settings)
    : SimulatedNetwork(std::move(simulator), "Chartboost", settings) {}

void SimulatedChartboost::initialize(const std::string&, const std::string&) {
    // The id and the signature are never kept or written anywhere: the signature is a secret.
    if (!initialized)
        Log::info("Chartboost: initialised");
    initialized = true;
}

SimulatedChartboost::Slot SimulatedChartboost::slot(AdKind kind,
                                                    const std::string& location) const {
    // A lookup with find leaves the map unchanged: a location never cached reads as Empty without
    // gaining an entry.
    auto it = slots.find({kind, location});
    return it == slots.end() ? Slot::Empty : it->second;
}

bool SimulatedChartboost::has(AdKind kind, const std::string& location) const {
    // Withholding hides the ad but leaves its slot Cached, so a show refused meanwhile does not
    // use it up.
    return initialized && slot(kind, location) == Slot::Cached && !withholding();
}

void SimulatedChartboost::cache(AdKind kind, const std::string& location) {
    if (!initialized) {
        Log::info("Chartboost: cache before initialise ignored");
        return;
    }
    const Slot now = slot(kind, location);
    // A repeated request starts no second load while an ad is held or a load is still within its
    // time limit.
    if (now == Slot::Cached || (now == Slot::Caching && !overdue(kind, location)))
        return;
    if (now == Slot::Caching)
        Log::info("Chartboost: ", adKindText(kind), " cache got no answer; asking again");
    slots[{kind, location}] = Slot::Caching;
    Attempt& attempt = attempts[{kind, location}];
    attempt.since = simulator().now();
    // The callback keeps its own copy of this number. If request 1 is overdue and request 2
    // replaces it, a late answer to 1 finds 2 stored and changes nothing.
    const std::uint64_t number = ++attempt.number;
    startLoad([self = weakSelf(this), kind, location, number](LoadOutcome outcome) {
        SimulatedChartboost* chartboost = self.get();
        // An answer to a request that was asked again is not the one waited for.
        if (!chartboost || chartboost->attempts[{kind, location}].number != number)
            return;
        const bool filled = outcome == LoadOutcome::Filled;
        chartboost->slots[{kind, location}] = filled ? Slot::Cached : Slot::Empty;
        if (!filled)
            Log::info("Chartboost: ", adKindText(kind), " cache failed (",
                      outcome == LoadOutcome::NoFill ? "no ad found" : "internal error", ")");
    });
}

bool SimulatedChartboost::overdue(AdKind kind, const std::string& location) const {
    auto it = attempts.find({kind, location});
    // A loadSeconds of 1.5 gives a limit of 3 s, while 0.5 gives 1 s and is raised to 2 s. A load
    // exactly at the limit still counts as waiting.
    return it != attempts.end() &&
           simulator().now() - it->second.since > std::max(2.0 * settings().loadSeconds, 2.0);
}

void SimulatedChartboost::show(AdKind kind, const std::string& location) {
    if (!has(kind, location)) {
        Log::info("Chartboost: ", adKindText(kind), " show ignored (nothing cached)");
        return;
    }
    // The slot is emptied before the ad goes up, so the same ad cannot be shown twice and the next
    // one can be cached while this one is on screen.
    slots[{kind, location}] = Slot::Empty;
    // The rewarded path passes a copy of this closure, because it needs it again to report the
    // close when the video is refused.
    auto ended = [self = weakSelf(this), kind, location](AdOutcome outcome) {
        SimulatedChartboost* chartboost = self.get();
        if (!chartboost)
            return;
        chartboost->deliver([self, kind, location, outcome] {
            SimulatedChartboost* told = self.get();
            // Completion is told before the close. Both sit in one delivery, so a Twice network
            // tells completed, closed, completed, closed.
            if (told && kind == AdKind::RewardedVideo && outcome == AdOutcome::Finished)
                told->completed.fire(location, rewardAmount);
            // The completion may have ended this network (the app closing): look again.
            if (SimulatedChartboost* still = self.get())
                still->closed.fire(kind, location);
        });
    };
    if (kind != AdKind::RewardedVideo) {
        showFullScreen(kind, nullptr, std::move(ended));
        return;
    }
    // The vendor tells no failure of a video it was asked to show: one that cannot play never
    // appears, and only its close is told.
    if (!showRewardedFullScreen(nullptr, ended))
        simulator().post([ended] { ended(AdOutcome::Closed); });
}

bool SimulatedChartboost::hasInterstitial(const std::string& location) const {
    return has(AdKind::Interstitial, location);
}
void SimulatedChartboost::showInterstitial(const std::string& location) {
    show(AdKind::Interstitial, location);
}
void SimulatedChartboost::cacheInterstitial(const std::string& location) {
    cache(AdKind::Interstitial, location);
}
bool SimulatedChartboost::hasRewardedVideo(const std::string& location) const {
    return has(AdKind::RewardedVideo, location);
}
void SimulatedChartboost::showRewardedVideo(const std::string& location) {
    show(AdKind::RewardedVideo, location);
}
void SimulatedChartboost::cacheRewardedVideo(const std::string& location) {
    cache(AdKind::RewardedVideo, location);
}

// One id space for both lists: odd ids are completion listeners, even ids close listeners.
ChartboostSdk::ListenerId SimulatedChartboost::subscribeRewardedVideoCompleted(
    std::function<void(const std::string&, int)> listener) {
    // Subscription 3 becomes 5 here and 6 in the close list; unsubscribe gets 3 back from (5 + 1)
    // / 2 or 6 / 2. A change to one formula needs the matching change there.
    return completed.subscribe(std::move(listener)) * 2 - 1;
}

ChartboostSdk::ListenerId
SimulatedChartboost::subscribeAdClosed(std::function<void(AdKind, const std::string&)> listener) {
    return closed.subscribe(std::move(listener)) * 2;
}

void SimulatedChartboost::unsubscribe(ListenerId id) {
    if (id == 0)
        return;
    if (id % 2 == 1)
        completed.unsubscribe((id + 1) / 2);
    else
        closed.unsubscribe(id / 2);
}

} // namespace rr
