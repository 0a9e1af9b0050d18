/*
 * Holds what the simulated networks share: script words turned into enum values and back, the
 * outcome of loads, and the timing of callbacks. A derived network calls startLoad, which decides
 * the outcome when its timer ends, and wraps what it tells the game in deliver, which applies the
 * disorder. Full-screen ads go to the shared simulator, with a scripted ending put over the real
 * one for rewarded videos. Scheduled work holds the life token weakly and does nothing once the
 * network is gone.
 */
#include "platform/ads/SimulatedNetwork.h"

#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"

#include <utility>

namespace rr {

// Words match exactly, including case. An unknown word gives nullopt and not a default, so a
// caller can tell it from "settings".
std::optional<SimulatedAnswer> parseSimulatedAnswer(std::string_view text) {
    if (text == "ready")
        return SimulatedAnswer::Ready;
    if (text == "empty")
        return SimulatedAnswer::Empty;
    if (text == "fail")
        return SimulatedAnswer::Fail;
    if (text == "settings")
        return SimulatedAnswer::Settings;
    return std::nullopt;
}

std::string_view simulatedAnswerText(SimulatedAnswer answer) {
    switch (answer) {
    case SimulatedAnswer::Settings:
        return "settings";
    case SimulatedAnswer::Ready:
        return "ready";
    case SimulatedAnswer::Empty:
        return "empty";
    case SimulatedAnswer::Fail:
        return "fail";
    }
    // The switch covers every enumerator, so this serves only a value outside the enum.
    return "settings";
}

// None has no word here: "orderly", which simulatedDisorderText writes for it, gives nullopt.
std::optional<SimulatedDisorder> parseSimulatedDisorder(std::string_view text) {
    if (text == "timeout")
        return SimulatedDisorder::Timeout;
    if (text == "twice")
        return SimulatedDisorder::Twice;
    if (text == "late")
        return SimulatedDisorder::Late;
    return std::nullopt;
}

std::string_view simulatedDisorderText(SimulatedDisorder disorder) {
    switch (disorder) {
    case SimulatedDisorder::None:
        return "orderly";
    case SimulatedDisorder::Timeout:
        return "timeout";
    case SimulatedDisorder::Twice:
        return "twice";
    case SimulatedDisorder::Late:
        return "late";
    }
    return "orderly";
}

std::optional<RewardedEnding> parseRewardedEnding(std::string_view text) {
    if (text == "finished")
        return RewardedEnding::Finished;
    if (text == "skipped")
        return RewardedEnding::Skipped;
    if (text == "failed")
        return RewardedEnding::Failed;
    return std::nullopt;
}

std::string_view rewardedEndingText(RewardedEnding ending) {
    switch (ending) {
    case RewardedEnding::Finished:
        return "finished";
    case RewardedEnding::Skipped:
        return "skipped";
    case RewardedEnding::Failed:
        return "failed";
    }
    return "finished";
}

SimulatedNetwork::SimulatedNetwork(std::shared_ptr<AdSimulator> simulator, std::string displayName,
                                   SimulatedNetworkSettings settings)
    : sim(std::move(simulator)), name(std::move(displayName)), config(settings) {}

void SimulatedNetwork::setAnswer(SimulatedAnswer value) {
    // Repeating the current answer stops here, so it does not set off answerChanged and its
    // reloads again.
    if (forced == value)
        return;
    // The value is stored before answerChanged runs, so an override that asks withholding sees the
    // new answer.
    forced = value;
    Log::info(name, ": simulated answer ", simulatedAnswerText(value));
    answerChanged();
}

void SimulatedNetwork::setDisorder(SimulatedDisorder value) {
    if (misbehaviour == value)
        return;
    misbehaviour = value;
    Log::info(name, ": simulated disorder ", simulatedDisorderText(value));
}

bool SimulatedNetwork::withholding() const {
    return forced == SimulatedAnswer::Empty || forced == SimulatedAnswer::Fail;
}

namespace {
// True with probability p; draws only when the answer is not already certain, so shipped
// settings (fill 1, no failures) leave the game's random sequence alone.
bool chance(Random& random, double p) {
    // Written as a negation so that NaN counts as no chance, like zero and negative values.
    if (!(p > 0.0))
        return false;
    if (p >= 1.0)
        return true;
    return random.value() < p;
}
} // namespace

LoadOutcome SimulatedNetwork::rollLoad() {
    switch (forced) {
    case SimulatedAnswer::Ready:
        return LoadOutcome::Filled;
    case SimulatedAnswer::Empty:
        return LoadOutcome::NoFill;
    case SimulatedAnswer::Fail:
        return LoadOutcome::Failed;
    case SimulatedAnswer::Settings:
        break;
    }
    Random& random = sim->runtime().random();
    // Failure is rolled first and fill applies only to what is left: a failureRate of 0.2 with a
    // fill of 0.5 gives 20% Failed, 40% Filled and 40% NoFill.
    if (chance(random, config.failureRate))
        return LoadOutcome::Failed;
    return chance(random, config.fill) ? LoadOutcome::Filled : LoadOutcome::NoFill;
}

void SimulatedNetwork::startLoad(std::function<void(LoadOutcome)> done) {
    // Counted before the time-out check, so loadsStarted includes loads that never answer.
    ++loads;
    // The disorder is read when the load starts. Setting Timeout later does not stop a load
    // already running, and clearing it does not revive one dropped here.
    if (misbehaviour == SimulatedDisorder::Timeout) {
        Log::debug(name, ": this load will never answer (simulated)");
        return;
    }
    sim->after(config.loadSeconds, [self = weakSelf(this), done = std::move(done)] {
        SimulatedNetwork* network = self.get();
        if (!network)
            return;
        const LoadOutcome outcome = network->rollLoad();
        if (done)
            done(outcome);
    });
}

void SimulatedNetwork::deliver(std::function<void()> tell) {
    if (!tell)
        return;
    switch (misbehaviour) {
    case SimulatedDisorder::None:
    // Timeout concerns loads only; a callback that reaches this point is told normally.
    case SimulatedDisorder::Timeout:
        tell();
        return;
    case SimulatedDisorder::Twice: {
        // The first call may end this network (the app closing): look again before the second.
        const std::weak_ptr<const int> alive = life;
        // The weak copy of the token is a local, so it can still be asked after this call even if
        // the network, and its life member with it, has been destroyed.
        tell();
        if (!alive.expired())
            tell();
        return;
    }
    case SimulatedDisorder::Late:
        // The delay is fixed at this moment. If the disorder is cleared within the wait, this
        // callback still comes late, and a newer one told at once can overtake it.
        sim->after(lateSeconds, [alive = std::weak_ptr<const int>(life), tell = std::move(tell)] {
            if (!alive.expired())
                tell();
        });
        return;
    }
}

void SimulatedNetwork::showFullScreen(AdKind kind, std::function<void()> opened,
                                      std::function<void(AdOutcome)> closed) {
    AdSimulator::FullScreenAd ad;
    ad.title = name + " " + std::string(adKindText(kind));
    ad.seconds = config.adSeconds;
    ad.opened = std::move(opened);
    ad.closed = std::move(closed);
    sim->showFullScreen(std::move(ad));
}

bool SimulatedNetwork::showRewardedFullScreen(std::function<void()> opened,
                                              std::function<void(AdOutcome)> closed) {
    // Taking the script out first means that a Failed ending is used up too, although nothing is
    // shown.
    const std::optional<RewardedEnding> ending = std::exchange(nextRewarded, std::nullopt);
    if (ending == RewardedEnding::Failed) {
        Log::info(name, ": rewarded video failed to play (scripted)");
        return false;
    }
    if (ending) {
        // AdOutcome has to carry the scripted ending, so Skipped travels as Closed: a Finished
        // script tells Finished even if the player closes the video early.
        const AdOutcome told =
            *ending == RewardedEnding::Finished ? AdOutcome::Finished : AdOutcome::Closed;
        // The capture moves the old callback into the new closure before the assignment replaces
        // it, so the wrapper calls the caller's function and not itself.
        closed = [told, closed = std::move(closed)](AdOutcome) {
            if (closed)
                closed(told);
        };
    }
    showFullScreen(AdKind::RewardedVideo, std::move(opened), std::move(closed));
    return true;
}

} // namespace rr
