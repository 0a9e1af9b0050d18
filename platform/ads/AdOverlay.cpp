/*
 * Runs one full-screen ad from suspending the game to giving it back. Each frame takes the real
 * time step off the remaining seconds, and the countdown or the close button leads to end, which
 * resumes the game, destroys the object and then reports the outcome.
 */
#include "platform/ads/AdOverlay.h"

#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"

#include <cmath>

namespace rr {

AdOverlay::AdOverlay(std::weak_ptr<AdSimulator> simulator, double seconds,
                     std::function<void(AdOutcome)> closed)
    : simulator(std::move(simulator)),
      left(std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0), closed(std::move(closed)) {}

void AdOverlay::onCreate() {
    runtime().suspend(this);
}

void AdOverlay::onFrame() {
    if (done)
        return;
    const float step = runtime().overlayDeltaTime();
    if (std::isfinite(step) && step > 0.0f)
        left -= step;
    if (left <= 0.0) {
        left = 0.0;
        end(AdOutcome::Finished);
        return;
    }
    showCountdown();
}

void AdOverlay::close() {
    if (!done)
        end(AdOutcome::Closed);
}

void AdOverlay::showCountdown() {
    // Rounds up, so 4.2 seconds left reads 5 and 0 never shows while time remains.
    if (Label* label = countdown.get())
        label->text = "Closes in " + std::to_string(static_cast<int>(std::ceil(left)));
}

void AdOverlay::end(AdOutcome outcome) {
    // Set first, so the onDestroy that follows the destroy does not report to the simulator again.
    done = true;
    runtime().resume(this);
    runtime().destroy(object());
    if (auto sim = simulator.lock())
        sim->overlayEnded(*this);
    // Moved to a local so the call does not depend on this object's member.
    std::function<void(AdOutcome)> tell = std::move(closed);
    closed = nullptr;
    if (tell)
        tell(outcome);
}

void AdOverlay::onDestroy() {
    // Removed from outside before its end (the runtime closing): give the game back and
    // tell no one, since what would be told may be closing too.
    runtime().resume(this);
    if (done)
        return;
    done = true;
    closed = nullptr;
    if (auto sim = simulator.lock())
        sim->overlayEnded(*this);
}

} // namespace rr
