/*
 * Plays the AdMob network on the simulator, handing out interstitials and banner views that load
 * through startLoad and tell their events from callbacks. Each ad keeps its phase and listeners in
 * a shared State, and pending callbacks hold only a weak pointer to it, so an ad dropped by the
 * game goes quiet. An interstitial is shown once and is then used up, while a banner can load
 * again and reuses its strip. The callbacks check the phase before acting, because destroy may
 * have come in between.
 */
#include "platform/ads/SimulatedAdMob.h"

#include "platform/ads/SimulatedBanner.h"
#include "platform/app/Log.h"

#include <algorithm>

namespace rr {

namespace {
// Calls an event on a copy, so that a listener may destroy the ad object that told it.
template <class F, class... Args> void tell(const F& listener, const Args&... args) {
    F call = listener;
    if (call)
        call(args...);
}

std::string errorText(LoadOutcome outcome) {
    // Any outcome but NoFill gets the second text, even Filled, since the interstitial's load
    // builds the text whatever the outcome.
    return outcome == LoadOutcome::NoFill ? "No fill" : "Internal error";
}
} // namespace

class SimulatedAdMobInterstitial : public AdMobInterstitial {
  public:
    explicit SimulatedAdMobInterstitial(NetworkRef<SimulatedAdMob> network)
        : network(std::move(network)) {}
    // Dropping the object counts as destroying it, so a State kept alive by a callback in progress
    // reads Destroyed.
    ~SimulatedAdMobInterstitial() override { destroy(); }

    void subscribe(AdMobInterstitialEvents events) override {
        if (state->phase != Phase::Destroyed)
            state->events = std::move(events);
    }

    void load(const AdMobRequest&) override {
        SimulatedAdMob* admob = network.get();
        // Only an Idle ad loads: a failed load returns to Idle and may be tried again, while a
        // shown ad ends as Used and needs a new object.
        if (!admob || state->phase != Phase::Idle) {
            Log::info("AdMob: interstitial load ignored (not idle)");
            return;
        }
        state->phase = Phase::Loading;
        admob->startLoad(
            [weak = std::weak_ptr<State>(state), network = network](LoadOutcome outcome) {
                auto s = weak.lock();
                SimulatedAdMob* told = network.get();
                if (!s || !told || s->phase != Phase::Loading)
                    return;
                const bool filled = outcome == LoadOutcome::Filled;
                // The phase changes before the event goes out, so a listener told of a failure
                // finds the ad Idle and can call load again at once.
                s->phase = filled ? Phase::Loaded : Phase::Idle;
                told->deliver([weak, filled, error = errorText(outcome)] {
                    auto live = weak.lock();
                    if (!live || live->phase == Phase::Destroyed)
                        return;
                    if (filled)
                        tell(live->events.loaded);
                    else
                        tell(live->events.failedToLoad, error);
                });
            });
    }

    bool isLoaded() const override {
        const SimulatedAdMob* admob = network.get();
        // While the network withholds, a loaded ad reports false here, and show, which asks this
        // method, ignores the call without using up the ad.
        return admob && state->phase == Phase::Loaded && !admob->withholding();
    }

    void show() override {
        SimulatedAdMob* admob = network.get();
        if (!admob || !isLoaded()) {
            Log::info("AdMob: interstitial show ignored (not loaded)");
            return;
        }
        // Set before the ad is handed over, since both callbacks below act only in this phase.
        state->phase = Phase::Showing;
        const std::weak_ptr<State> weak = state;
        admob->showFullScreen(
            AdKind::Interstitial,
            [weak] {
                // If the ad has already closed, the phase is Used and opened is not told.
                if (auto s = weak.lock(); s && s->phase == Phase::Showing)
                    tell(s->events.opened);
            },
            [weak, network = network](AdOutcome) {
                auto s = weak.lock();
                SimulatedAdMob* told = network.get();
                if (!s || !told || s->phase != Phase::Showing)
                    return;
                s->phase = Phase::Used;
                told->deliver([weak] {
                    // No event after the game destroyed the interstitial, as the vendor's.
                    auto live = weak.lock();
                    if (live && live->phase != Phase::Destroyed)
                        tell(live->events.closing);
                    // Checked again because the closing listener may have destroyed the ad; live
                    // keeps the State valid even then.
                    if (live && live->phase != Phase::Destroyed)
                        tell(live->events.closed);
                });
            });
    }

    void destroy() override {
        state->phase = Phase::Destroyed;
        state->events = {};
    }

  private:
    // The normal path is Idle, Loading, Loaded, Showing, Used. A failed load goes from Loading
    // back to Idle, and Destroyed can follow any phase and is final.
    enum class Phase { Idle, Loading, Loaded, Showing, Used, Destroyed };
    struct State {
        Phase phase = Phase::Idle;
        AdMobInterstitialEvents events;
    };
    NetworkRef<SimulatedAdMob> network;
    std::shared_ptr<State> state = std::make_shared<State>();
};

class SimulatedAdMobBanner : public AdMobBannerView {
  public:
    SimulatedAdMobBanner(NetworkRef<SimulatedAdMob> network, UiRect rect)
        : network(std::move(network)) {
        state->rect = rect;
    }
    ~SimulatedAdMobBanner() override { destroy(); }

    void subscribe(AdMobBannerEvents events) override {
        if (state->phase != Phase::Destroyed)
            state->events = std::move(events);
    }

    void load(const AdMobRequest&) override {
        SimulatedAdMob* admob = network.get();
        // Unlike an interstitial, a Loaded or Failed banner may load again; only a load in
        // progress, a destroyed view or a missing network turns the call away.
        if (!admob || state->phase == Phase::Loading || state->phase == Phase::Destroyed)
            return;
        state->phase = Phase::Loading;
        // The callback needs the simulator to create the strip, so it holds it weakly and gives up
        // if it has gone.
        const std::shared_ptr<AdSimulator> sim = admob->simulator().shared_from_this();
        admob->startLoad([weak = std::weak_ptr<State>(state),
                          weakSim = std::weak_ptr<AdSimulator>(sim)](LoadOutcome outcome) {
            auto s = weak.lock();
            auto simulator = weakSim.lock();
            if (!s || !simulator || s->phase != Phase::Loading)
                return;
            if (outcome == LoadOutcome::Filled) {
                s->phase = Phase::Loaded;
                // A reload reuses the strip that is there, so one view never puts up two.
                if (!s->strip)
                    s->strip = SimulatedBanner::create(simulator, "AdMob banner", s->rect);
                // A hide called before the fill is remembered in hidden and keeps the new strip
                // off the screen until show.
                s->strip->setVisible(!s->hidden);
                tell(s->events.loaded);
            } else {
                // A strip from an earlier successful load is left as it was.
                s->phase = Phase::Failed;
                tell(s->events.failedToLoad, errorText(outcome));
            }
        });
    }

    void show() override {
        state->hidden = false;
        if (state->strip)
            state->strip->setVisible(true);
    }

    void hide() override {
        state->hidden = true;
        if (state->strip)
            state->strip->setVisible(false);
    }

    void destroy() override {
        state->phase = Phase::Destroyed;
        state->events = {};
        state->strip.reset();
    }

  private:
    enum class Phase { Idle, Loading, Loaded, Failed, Destroyed };
    struct State {
        Phase phase = Phase::Idle;
        AdMobBannerEvents events;
        UiRect rect;
        bool hidden = false;
        std::shared_ptr<SimulatedBanner> strip;
    };
    NetworkRef<SimulatedAdMob> network;
    std::shared_ptr<State> state = std::make_shared<State>();
};

SimulatedAdMob::SimulatedAdMob(std::shared_ptr<AdSimulator> simulator,
                               SimulatedNetworkSettings settings)
    : SimulatedNetwork(std::move(simulator), "AdMob", settings) {}

std::unique_ptr<AdMobInterstitial> SimulatedAdMob::createInterstitial(const std::string&) {
    ++interstitials;
    return std::make_unique<SimulatedAdMobInterstitial>(weakSelf(this));
}

std::unique_ptr<AdMobBannerView> SimulatedAdMob::createBanner(const std::string&, AdMobAdSize size,
                                                              AdMobAdPosition position) {
    ++banners;
    return std::make_unique<SimulatedAdMobBanner>(weakSelf(this), bannerRect(size, position));
}

// Gives the banner's place in the reference frame: the size sets width and height, then the
// position picks among three horizontal and three vertical offsets. In the 720-unit-high frame a
// Banner, 100 units high, starts at 620 for Bottom and at 310 for Center.
UiRect SimulatedAdMob::bannerRect(AdMobAdSize size, AdMobAdPosition position) {
    // The vendor's sizes in points, at two reference units per point (a 360-point-high phone
    // held sideways fills the 720-unit frame); the smart banner spans the width.
    float width = 640.0f;
    float height = 100.0f;
    switch (size) {
    case AdMobAdSize::Banner:
        break;
    case AdMobAdSize::MediumRectangle:
        width = 600.0f;
        height = 500.0f;
        break;
    case AdMobAdSize::IABBanner:
        width = 936.0f;
        height = 120.0f;
        break;
    case AdMobAdSize::Leaderboard:
        width = 1280.0f;
        height = 180.0f;
        break;
    case AdMobAdSize::SmartBanner:
        width = Widget::referenceWidth;
        height = 100.0f;
        break;
    }
    // Without the cap a banner wider than the frame would get negative centre and right offsets.
    width = std::min(width, Widget::referenceWidth);
    const float left = 0.0f;
    const float centre = (Widget::referenceWidth - width) / 2.0f;
    const float right = Widget::referenceWidth - width;
    const float top = 0.0f;
    const float middle = (Widget::referenceHeight - height) / 2.0f;
    const float bottom = Widget::referenceHeight - height;
    switch (position) {
    case AdMobAdPosition::Top:
        return {centre, top, width, height};
    case AdMobAdPosition::Bottom:
        return {centre, bottom, width, height};
    case AdMobAdPosition::TopLeft:
        return {left, top, width, height};
    case AdMobAdPosition::TopRight:
        return {right, top, width, height};
    case AdMobAdPosition::BottomLeft:
        return {left, bottom, width, height};
    case AdMobAdPosition::BottomRight:
        return {right, bottom, width, height};
    case AdMobAdPosition::Center:
        return {centre, middle, width, height};
    }
    // Reached only for a value outside the enum, which then goes to the top centre.
    return {centre, top, width, height};
}

} // namespace rr
