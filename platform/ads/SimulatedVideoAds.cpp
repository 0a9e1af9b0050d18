/*
 * Keeps its placements loaded without being asked: each goes from Idle to Loading, Ready and
 * Showing, and loads again once its ad has ended or could not play. Initialise starts the first
 * loads; after that, timers set by load and retryLater keep the cycle going. Every load takes a
 * new attempt number, and a timer acts only if its number and the expected state still hold.
 * Results reach the game through tellResult, and so through deliver.
 */
#include "platform/ads/SimulatedVideoAds.h"

#include "platform/app/Log.h"

#include <algorithm>

namespace rr {

SimulatedVideoAds::SimulatedVideoAds(std::shared_ptr<AdSimulator> simulator,
                                     SimulatedNetworkSettings settings)
    : SimulatedNetwork(std::move(simulator), "VideoAds", settings) {
    // Indexing creates these entries as Idle. Initialise and answerChanged walk the map, so a
    // placement has to be entered here to be loaded.
    placements[defaultPlacement];
    placements[rewardedPlacement];
}

std::string SimulatedVideoAds::resolve(const std::string& placement) {
    return placement.empty() ? std::string(defaultPlacement) : placement;
}

void SimulatedVideoAds::initialize(const std::string&) {
    if (!supported || initialized)
        return;
    initialized = true;
    Log::info("VideoAds: initialised");
    for (auto& [name, placement] : placements)
        if (placement.state == State::Idle)
            load(name);
}

bool SimulatedVideoAds::isReady(const std::string& placement) const {
    if (!supported || !initialized || withholding())
        return false;
    auto it = placements.find(resolve(placement));
    return it != placements.end() && it->second.state == State::Ready;
}

void SimulatedVideoAds::load(const std::string& name) {
    Placement& placement = placements[name];
    placement.state = State::Loading;
    // Raising the number makes the timers of earlier loads stale: an answer to attempt 1 that
    // comes after attempt 2 has begun is dropped.
    const std::uint64_t attempt = ++placement.attempt;
    startLoad([self = weakSelf(this), name, attempt](LoadOutcome outcome) {
        SimulatedVideoAds* videoAds = self.get();
        if (!videoAds)
            return;
        Placement& p = videoAds->placements[name];
        if (p.attempt != attempt || p.state != State::Loading)
            return;
        if (outcome == LoadOutcome::Filled) {
            p.state = State::Ready;
            return;
        }
        p.state = State::Idle;
        videoAds->retryLater(name);
    });
    // A load that never answers is given up after twice the load time (at least 2 s) and tried
    // again, as the vendor's own time-out does: a placement is never stuck loading.
    simulator().after(std::max(2.0 * settings().loadSeconds, 2.0),
                      [self = weakSelf(this), name, attempt] {
                          SimulatedVideoAds* videoAds = self.get();
                          if (!videoAds)
                              return;
                          const Placement& p = videoAds->placements[name];
                          // An answered load keeps its number, so the state test is what stops
                          // this timer then. With a loadSeconds of 1 the answer comes at 1 s and
                          // this check at 2 s, when the placement may be Ready or Showing.
                          if (p.attempt != attempt || p.state != State::Loading)
                              return;
                          Log::debug("VideoAds: ", name, " load got no answer; loading again");
                          videoAds->load(name);
                      });
}

void SimulatedVideoAds::retryLater(const std::string& name) {
    // A loadSeconds of 3 retries after 3 s, and 0.25 after the 1 s minimum. If answerChanged
    // starts a load in the meantime, the number has moved on and this retry does nothing, so the
    // two never load side by side.
    const std::uint64_t attempt = placements[name].attempt;
    simulator().after(std::max(settings().loadSeconds, 1.0),
                      [self = weakSelf(this), name, attempt] {
                          SimulatedVideoAds* videoAds = self.get();
                          if (!videoAds)
                              return;
                          const Placement& p = videoAds->placements[name];
                          if (p.attempt == attempt && p.state == State::Idle)
                              videoAds->load(name);
                      });
}

void SimulatedVideoAds::answerChanged() {
    // A forced answer applies at once: waiting placements load now instead of at their retry.
    if (!initialized)
        return;
    // Loading placements are left alone because their outcome is rolled when the load ends and
    // takes the new answer then. Ready ones keep their ad.
    for (auto& [name, placement] : placements)
        if (placement.state == State::Idle)
            load(name);
}

void SimulatedVideoAds::show(const std::string& requested, ShowOptions options) {
    // Resolved once up front, so the state change, the rewarded test and the closures all use the
    // real name and not an empty one.
    const std::string name = resolve(requested);
    if (!isReady(name)) {
        Log::info("VideoAds: show of a placement that is not ready");
        // Posted so that the callback does not run inside show. The placement is not touched: an
        // ad that is only withheld stays Ready.
        simulator().post([self = weakSelf(this), callback = std::move(options.resultCallback)] {
            if (SimulatedVideoAds* videoAds = self.get())
                videoAds->tellResult(callback, ShowResult::Failed);
        });
        return;
    }
    // Moved into a local because both the normal ending and the refused video need a copy.
    std::function<void(ShowResult)> callback = std::move(options.resultCallback);
    auto ended = [self = weakSelf(this), name, callback](AdOutcome outcome) {
        SimulatedVideoAds* videoAds = self.get();
        if (!videoAds)
            return;
        // The next load starts before the result is told, so a callback that shows the same
        // placement at once finds it Loading and gets Failed. Telling comes last because the
        // callback may end this network.
        videoAds->load(name);
        videoAds->tellResult(callback, outcome == AdOutcome::Finished ? ShowResult::Finished
                                                                      : ShowResult::Skipped);
    };
    // Leaving Ready before the ad goes up makes a second show of this placement fail instead of
    // using the same ad again.
    placements[name].state = State::Showing;
    // Other placements bypass the script, so a scripted ending waits for the next rewarded video.
    if (name != rewardedPlacement) {
        showFullScreen(AdKind::Interstitial, nullptr, std::move(ended));
        return;
    }
    if (showRewardedFullScreen(nullptr, std::move(ended)))
        return;
    // A video that cannot play reports Failed on the next tick; its placement loads anew.
    simulator().post([self = weakSelf(this), name, callback] {
        SimulatedVideoAds* videoAds = self.get();
        if (!videoAds)
            return;
        // The refused placement is still marked Showing, a state that neither initialise nor
        // answerChanged picks up; this load is what brings it back.
        videoAds->load(name);
        videoAds->tellResult(callback, ShowResult::Failed);
    });
}

void SimulatedVideoAds::tellResult(const std::function<void(ShowResult)>& callback,
                                   ShowResult result) {
    // The callback is copied into the closure because a Late delivery runs after the caller's
    // reference may be gone.
    if (callback)
        deliver([callback, result] { callback(result); });
}

} // namespace rr
