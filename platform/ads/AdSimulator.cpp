/*
 * Runs the clock, the timed actions and the one ad screen that the simulated networks share. A
 * script on the overlay layer feeds each frame's time into tick(), which moves the clock on, runs
 * the actions that have come due and then opens a waiting ad if the screen is free. Opening an ad
 * builds its overlay, makes it current and refreshes the banners; overlayEnded() clears it and
 * refreshes them again.
 */
#include "platform/ads/AdSimulator.h"

#include "platform/ads/AdOverlay.h"
#include "platform/ads/HouseAdArt.h"
#include "platform/ads/SimulatedBanner.h"
#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
// Drives the simulator's clock from the overlay layer, whose frame runs whether or not the
// game is suspended.
class AdClock : public Script {
  public:
    explicit AdClock(std::weak_ptr<AdSimulator> simulator) : simulator(std::move(simulator)) {}
    void onFrame() override {
        if (auto sim = simulator.lock())
            sim->tick(runtime().overlayDeltaTime());
    }
    // Nothing but the runtime closing removes this object while its simulator lives.
    void onDestroy() override {
        if (auto sim = simulator.lock())
            sim->runtimeClosing();
    }

  private:
    // Weak, so the clock object does not keep the simulator alive; once the simulator is gone,
    // both callbacks do nothing.
    std::weak_ptr<AdSimulator> simulator;
};
} // namespace

AdSimulator::AdSimulator(Runtime& runtime) : rt(runtime) {}

std::shared_ptr<AdSimulator> AdSimulator::create(Runtime& runtime) {
    // The private constructor rules out make_shared, and the shared_ptr must exist before the
    // clock script can take a weak handle from it.
    std::shared_ptr<AdSimulator> sim(new AdSimulator(runtime));
    SceneObject& clock = runtime.overlayLayer().create("AdNetworks");
    clock.add<AdClock>(sim);
    sim->clockObject = &clock;
    return sim;
}

AdSimulator::~AdSimulator() {
    if (SceneObject* clock = clockObject.get(); clock && runtimeAvailable())
        rt.destroy(*clock);
}

void AdSimulator::after(double seconds, std::function<void()> action) {
    // NaN, infinite and negative delays all become 0, so the action runs on the next tick.
    if (!std::isfinite(seconds) || seconds < 0.0)
        seconds = 0.0;
    actions.push_back({clockSeconds + seconds, nextOrder++, std::move(action)});
}

void AdSimulator::tick(float realSeconds) {
    if (std::isfinite(realSeconds) && realSeconds > 0.0f)
        clockSeconds += realSeconds;
    const std::uint64_t madeBefore = nextOrder;
    // Due actions are moved out before any of them runs, so an action may call after() without
    // disturbing this loop, and what it schedules waits for a later tick.
    std::vector<Action> due;
    for (auto it = actions.begin(); it != actions.end();) {
        if (it->order < madeBefore && it->due <= clockSeconds) {
            due.push_back(std::move(*it));
            it = actions.erase(it);
        } else {
            ++it;
        }
    }
    // Due time comes first and scheduling order breaks ties: with delays of 2 s and then 1 s set
    // at the same moment and both due on one long tick, the 1 s action runs first.
    std::stable_sort(due.begin(), due.end(), [](const Action& a, const Action& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    // An action may end the simulator (the app tearing down its networks): stop then.
    const std::weak_ptr<AdSimulator> alive = weak_from_this();
    for (Action& action : due) {
        if (alive.expired())
            return;
        if (action.run)
            action.run();
    }
    if (alive.expired())
        return;
    // At most one waiting ad opens per tick, after the actions, so an ad that an action has just
    // put on screen keeps the others waiting.
    if (!adOnScreen() && !waiting.empty()) {
        FullScreenAd next = std::move(waiting.front());
        waiting.pop_front();
        open(std::move(next));
    }
}

bool AdSimulator::adOnScreen() const {
    // An overlay that has ended but whose object still exists no longer counts as on screen.
    const AdOverlay* open = current.get();
    return open && !open->ended();
}

void AdSimulator::showFullScreen(FullScreenAd ad) {
    // The queue is checked too, so that an ad requested between one overlay's end and the next
    // tick cannot overtake those already waiting.
    if (adOnScreen() || !waiting.empty()) {
        waiting.push_back(std::move(ad));
        return;
    }
    open(std::move(ad));
}

void AdSimulator::open(FullScreenAd ad) {
    SceneObject& root = rt.overlayLayer().create("AdOverlay");
    Image& screen = root.add<Image>();
    screen.rect = {0.0f, 0.0f, Widget::referenceWidth, Widget::referenceHeight};
    screen.color = {0.05f, 0.05f, 0.08f, 0.97f};

    HouseAdArt::fullScreen(root, promotions.next());
    // The network that served it, small in the corner, as a phone's ad screens say.
    HouseAdArt::networkLabel(root, "AdTitle", {24.0f, 668.0f, 700.0f, 34.0f}, 22.0f, false).text =
        ad.title;

    Label& countdown = root.addChild("AdCountdown").add<Label>();
    countdown.rect = {740.0f, 40.0f, 330.0f, 44.0f};
    countdown.fontSize = 26.0f;
    countdown.align = Label::Align::Right;
    countdown.color = {0.8f, 0.8f, 0.85f, 1.0f};

    AdOverlay& script = root.add<AdOverlay>(weak_from_this(), ad.seconds, std::move(ad.closed));
    script.countdown = &countdown;
    script.showCountdown();

    Button& close = root.addChild("AdClose").add<Button>();
    close.rect = {1090.0f, 30.0f, 160.0f, 64.0f};
    close.caption = "Close";
    close.onClick([overlay = Ref<AdOverlay>(&script)] {
        if (AdOverlay* open = overlay.get())
            open->close();
    });

    // Set before the banners refresh, so that adOnScreen() already answers true for them.
    current = &script;
    refreshBanners();
    Log::info("ad shown: ", ad.title);
    if (ad.opened)
        post(std::move(ad.opened));
}

void AdSimulator::overlayEnded(const AdOverlay& overlay) {
    // Only the overlay that is still current is cleared, so a late call from an older one leaves
    // its successor in place.
    if (current.get() == &overlay)
        current.reset();
    refreshBanners();
}

void AdSimulator::addBanner(const std::shared_ptr<SimulatedBanner>& banner) {
    std::erase_if(banners, [](const auto& b) { return b.expired(); });
    // Held weakly: whoever made the banner owns it, and expired entries are dropped on the next
    // add or refresh.
    banners.push_back(banner);
    banner->refresh();
}

void AdSimulator::refreshBanners() {
    if (!runtimeAvailable())
        return;
    std::erase_if(banners, [](const auto& b) { return b.expired(); });
    for (const auto& weak : banners)
        if (auto banner = weak.lock())
            banner->refresh();
}

} // namespace rr
