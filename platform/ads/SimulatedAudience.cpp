/*
 * Plays the Audience SDK's interstitials, rewarded videos and banners on the shared simulator.
 * Each ad keeps its phase, callbacks and handler in a shared State, and the lambdas it gives the
 * network hold that State weakly, so an answer for an ad that is gone is dropped. Interstitials
 * and rewarded videos wrap one full-screen class whose ad is used up by one showing, while a
 * banner can be loaded and shown again. Callbacks go out through tellLive, which stays silent once
 * the ad is disposed or its handler object has died.
 */
#include "platform/ads/SimulatedAudience.h"

#include "platform/ads/SimulatedBanner.h"
#include "platform/app/Log.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/SceneObject.h"

#include <algorithm>

namespace rr {

namespace {
// Any outcome but NoFill gives the error text, Filled included; loadAd() of the full-screen ads
// asks for it before it knows whether it is needed.
std::string errorText(LoadOutcome outcome) {
    return outcome == LoadOutcome::NoFill ? "No fill" : "Internal error";
}

// The scene object an ad was registered with: its callbacks are told only while it lives, as
// the vendor's handler component dies with its object.
struct Handler {
    // Tells an ad that was never registered from one whose object has died, since the reference is
    // empty in both cases. Without the flag an unregistered ad would never be told anything.
    bool registered = false;
    Ref<SceneObject> object;
    bool alive() const { return !registered || object; }
};

// Tells one callback of an ad that is still live, on a copy, so that the callback may dispose
// (or drop) the ad that told it.
template <class State, class Pick, class... Args>
void tellLive(const std::shared_ptr<State>& state, Pick pick, const Args&... args) {
    // A null state means the ad was destroyed before the tell. Otherwise the caller's shared
    // pointer, even a temporary from weak.lock(), keeps the State alive until this call returns.
    if (!state || state->disposed || !state->handler.alive())
        return;
    // dispose() clears state->callbacks, so a callback run in place there could destroy itself
    // midway. One that was never set is skipped.
    auto call = pick(state->callbacks);
    if (call)
        call(args...);
}
} // namespace

// What the interstitial and the rewarded video share: one ad that loads once and shows once.
class SimulatedAudienceFullScreen {
  public:
    SimulatedAudienceFullScreen(NetworkRef<SimulatedAudience> network, AdKind kind)
        : network(std::move(network)), kind(kind) {}
    // An ad that is dropped without a dispose() ends the same way, flagged and with its callbacks
    // released.
    ~SimulatedAudienceFullScreen() { dispose(); }
    // Copies would share one State, and the first to go would dispose it for the other.
    SimulatedAudienceFullScreen(const SimulatedAudienceFullScreen&) = delete;
    SimulatedAudienceFullScreen& operator=(const SimulatedAudienceFullScreen&) = delete;

    void registerWith(SceneObject& handler) { state->handler = {true, Ref<SceneObject>(&handler)}; }

    void setCallbacks(AudienceRewardedCallbacks callbacks) {
        // Disposal is final: callbacks set afterwards would only keep alive whatever they capture.
        if (!state->disposed)
            state->callbacks = std::move(callbacks);
    }

    // Loads from Idle only. An empty or failed load returns the phase to Idle, so the same ad may
    // try again; one that is loading, loaded, showing or used is left as it is.
    void loadAd() {
        SimulatedAudience* audience = network.get();
        if (!audience || state->phase != Phase::Idle || state->disposed) {
            Log::info("Audience: ", adKindText(kind), " load ignored (not idle)");
            return;
        }
        // Set before startLoad(), so that an answer finds the phase it checks for however soon it
        // comes.
        state->phase = Phase::Loading;
        audience->startLoad(
            [weak = std::weak_ptr<State>(state), network = network](LoadOutcome outcome) {
                auto s = weak.lock();
                SimulatedAudience* told = network.get();
                // The first answer moves the phase to Loaded or Idle, and a repeated one is
                // dropped while it stays there.
                if (!s || !told || s->phase != Phase::Loading)
                    return;
                const bool filled = outcome == LoadOutcome::Filled;
                s->phase = filled ? Phase::Loaded : Phase::Idle;
                // The phase is already updated when the callbacks run, so didLoad may call show()
                // and didFailWithError may call loadAd() at once. The State is locked again
                // inside, as the ad may go between the answer and its delivery.
                told->deliver([weak, filled, error = errorText(outcome)] {
                    if (filled)
                        tellLive(weak.lock(), [](const auto& c) { return c.didLoad; });
                    else
                        tellLive(
                            weak.lock(), [](const auto& c) { return c.didFailWithError; }, error);
                });
            });
    }

    // A loaded ad also reads as not valid while the network is withholding, and show() refuses it
    // then, since it asks here.
    bool isValid() const {
        const SimulatedAudience* audience = network.get();
        return audience && !state->disposed && state->phase == Phase::Loaded &&
               !audience->withholding();
    }

    // True means that the request was taken, not that the ad appeared: a rewarded video that fails
    // to open returns true as well and reports the failure through a callback.
    bool show() {
        SimulatedAudience* audience = network.get();
        if (!audience || !isValid()) {
            Log::info("Audience: ", adKindText(kind), " show ignored (not loaded)");
            return false;
        }
        // Leaving Loaded before the overlay is asked for makes a second show() fail, and closed
        // below acts only on an ad that is Showing.
        state->phase = Phase::Showing;
        const std::weak_ptr<State> weak = state;
        auto opened = [weak] {
            tellLive(weak.lock(), [](const auto& c) { return c.willLogImpression; });
        };
        auto closed = [weak, network = network](AdOutcome outcome) {
            auto s = weak.lock();
            SimulatedAudience* told = network.get();
            if (!s || !told || s->phase != Phase::Showing)
                return;
            // Used has no way out, so a didClose handler that wants another ad has to create a new
            // one; loadAd() on this one is ignored.
            s->phase = Phase::Used;
            told->deliver([weak, outcome] {
                // Success is told before the close. Each tell locks the State afresh, so if the
                // didSucceed handler drops or disposes the ad, didClose is not told.
                if (outcome == AdOutcome::Finished)
                    tellLive(weak.lock(), [](const auto& c) { return c.didSucceed; });
                tellLive(weak.lock(), [](const auto& c) { return c.didClose; });
            });
        };
        if (kind == AdKind::Interstitial) {
            audience->showFullScreen(kind, std::move(opened), std::move(closed));
            return true;
        }
        // False means no overlay opened, so closed will not move the phase on and it is set to
        // Used here. The failure goes through post() instead of being told from inside show().
        if (!audience->showRewardedFullScreen(std::move(opened), std::move(closed))) {
            state->phase = Phase::Used;
            audience->simulator().post([weak, network = network] {
                if (SimulatedAudience* told = network.get())
                    told->deliver([weak] {
                        tellLive(weak.lock(), [](const auto& c) { return c.activityDestroyed; });
                    });
            });
        }
        return true;
    }

    // May run more than once, as the destructor calls it again. The phase is left alone and an
    // overlay on screen is not closed from here; its remaining callbacks are just not told.
    void dispose() {
        state->disposed = true;
        state->callbacks = {};
    }

  private:
    // The usual path runs from left to right; a load without an ad goes from Loading back to Idle.
    enum class Phase { Idle, Loading, Loaded, Showing, Used };
    struct State {
        Phase phase = Phase::Idle;
        bool disposed = false;
        Handler handler;
        // The interstitial's callbacks live in the base part; the rest stay empty.
        AudienceRewardedCallbacks callbacks;
    };
    // An ad may outlast its network, so get() is checked for null at each use.
    NetworkRef<SimulatedAudience> network;
    AdKind kind;
    std::shared_ptr<State> state = std::make_shared<State>();
};

namespace {
class SimulatedAudienceInterstitial : public AudienceInterstitialAd {
  public:
    explicit SimulatedAudienceInterstitial(NetworkRef<SimulatedAudience> network)
        : ad(std::move(network), AdKind::Interstitial) {}
    void registerWith(SceneObject& handler) override { ad.registerWith(handler); }
    void setCallbacks(AudienceFullScreenCallbacks callbacks) override {
        AudienceRewardedCallbacks all;
        // The cast makes the base part of the larger set the target of the move, so the shared
        // class can hold one callback type for both kinds of ad.
        static_cast<AudienceFullScreenCallbacks&>(all) = std::move(callbacks);
        ad.setCallbacks(std::move(all));
    }
    void loadAd() override { ad.loadAd(); }
    bool isValid() const override { return ad.isValid(); }
    bool show() override { return ad.show(); }
    void dispose() override { ad.dispose(); }

  private:
    SimulatedAudienceFullScreen ad;
};

// Differs from the interstitial in its AdKind, which sends show() down the rewarded path, and in
// taking the full callback set as it is.
class SimulatedAudienceRewardedVideo : public AudienceRewardedVideoAd {
  public:
    explicit SimulatedAudienceRewardedVideo(NetworkRef<SimulatedAudience> network)
        : ad(std::move(network), AdKind::RewardedVideo) {}
    void registerWith(SceneObject& handler) override { ad.registerWith(handler); }
    void setCallbacks(AudienceRewardedCallbacks callbacks) override {
        ad.setCallbacks(std::move(callbacks));
    }
    void loadAd() override { ad.loadAd(); }
    bool isValid() const override { return ad.isValid(); }
    bool show() override { return ad.show(); }
    void dispose() override { ad.dispose(); }

  private:
    SimulatedAudienceFullScreen ad;
};
} // namespace

// A banner that can be loaded again and shown repeatedly, at either edge. It stands outside the
// unnamed namespace because the header names it as a friend, and a class in there would be a
// different type.
class SimulatedAudienceBanner : public AudienceAdView {
  public:
    SimulatedAudienceBanner(NetworkRef<SimulatedAudience> network, AudienceAdSize size)
        : network(std::move(network)), size(size) {}
    ~SimulatedAudienceBanner() override { dispose(); }

    void registerWith(SceneObject& handler) override {
        state->handler = {true, Ref<SceneObject>(&handler)};
    }

    void setCallbacks(AudienceBannerCallbacks callbacks) override {
        if (!state->disposed)
            state->callbacks = std::move(callbacks);
    }

    // Refused only while a load is running or after disposal, so a loaded or failed banner may
    // load again. Until the new answer comes isValid() and show() return false, but a strip
    // already up is not touched.
    void loadAd() override {
        SimulatedAudience* audience = network.get();
        if (!audience || state->disposed || state->phase == Phase::Loading)
            return;
        state->phase = Phase::Loading;
        audience->startLoad([weak = std::weak_ptr<State>(state)](LoadOutcome outcome) {
            auto s = weak.lock();
            if (!s || s->phase != Phase::Loading)
                return;
            if (outcome == LoadOutcome::Filled) {
                s->phase = Phase::Loaded;
                tellLive(s, [](const auto& c) { return c.didLoad; });
            } else {
                s->phase = Phase::Failed;
                tellLive(
                    s, [](const auto& c) { return c.didFailWithError; }, errorText(outcome));
            }
        });
    }

    bool isValid() const override {
        const SimulatedAudience* audience = network.get();
        return audience && !state->disposed && state->phase == Phase::Loaded &&
               !audience->withholding();
    }

    // Showing leaves the phase at Loaded, so another call with a different position puts the
    // banner at the other edge.
    bool show(AudienceAdPosition position) override {
        SimulatedAudience* audience = network.get();
        if (!audience || state->disposed || state->phase != Phase::Loaded) {
            Log::info("Audience: banner show ignored (not loaded)");
            return false;
        }
        // shared_from_this() requires the simulator to be owned by a shared_ptr already.
        const std::shared_ptr<AdSimulator> sim = audience->simulator().shared_from_this();
        // Assigning lets go of the strip from an earlier show(), so the banner holds one strip at
        // a time.
        state->strip = SimulatedBanner::create(sim, "Audience banner",
                                               SimulatedAudience::bannerRect(size, position));
        // The flag is never cleared, so a banner gets one impression check however often it is
        // shown. Shown at 0 s and moved at 0.4 s, it is still checked at 1.0 s, against whichever
        // strip it holds by then; if that is not on screen, nothing is told.
        if (!state->impressionDue) {
            state->impressionDue = true;
            sim->after(SimulatedAudience::bannerImpressionSeconds,
                       [weak = std::weak_ptr<State>(state)] {
                           auto s = weak.lock();
                           if (s && s->strip && s->strip->onScreen())
                               tellLive(s, [](const auto& c) { return c.willLogImpression; });
                       });
        }
        return true;
    }

    // Gives up the strip along with the callbacks; an impression check still pending then finds no
    // strip, or no State at all.
    void dispose() override {
        state->disposed = true;
        state->callbacks = {};
        state->strip.reset();
    }

  private:
    enum class Phase { Idle, Loading, Loaded, Failed };
    struct State {
        Phase phase = Phase::Idle;
        bool disposed = false;
        bool impressionDue = false;
        Handler handler;
        AudienceBannerCallbacks callbacks;
        std::shared_ptr<SimulatedBanner> strip;
    };
    NetworkRef<SimulatedAudience> network;
    AudienceAdSize size;
    std::shared_ptr<State> state = std::make_shared<State>();
};

SimulatedAudience::SimulatedAudience(std::shared_ptr<AdSimulator> simulator,
                                     SimulatedNetworkSettings settings)
    : SimulatedNetwork(std::move(simulator), "Audience", settings) {}

// The placement id is ignored, so all placements behave alike. The counter only grows, and counts
// ads created, not ads alive. The ad gets a weak reference to the network and so does not keep it
// alive.
std::unique_ptr<AudienceInterstitialAd> SimulatedAudience::createInterstitial(const std::string&) {
    ++interstitials;
    return std::make_unique<SimulatedAudienceInterstitial>(weakSelf(this));
}

std::unique_ptr<AudienceRewardedVideoAd>
SimulatedAudience::createRewardedVideo(const std::string&) {
    ++rewardedVideos;
    return std::make_unique<SimulatedAudienceRewardedVideo>(weakSelf(this));
}

std::unique_ptr<AudienceAdView> SimulatedAudience::createAdView(const std::string&,
                                                                AudienceAdSize size) {
    ++adViews;
    return std::make_unique<SimulatedAudienceBanner>(weakSelf(this), size);
}

UiRect SimulatedAudience::bannerRect(AudienceAdSize size, AudienceAdPosition position) {
    // Two reference units per point, as for the other networks; the two strip banners span the
    // width, the rectangle (300 x 250 points) sits in the middle.
    float width = Widget::referenceWidth;
    // The 50 point strip at two units per point; 90 points make 180 below, and 300 x 250 points
    // make 600 x 500.
    float height = 100.0f;
    switch (size) {
    case AudienceAdSize::BANNER_HEIGHT_50:
        break;
    case AudienceAdSize::BANNER_HEIGHT_90:
        height = 180.0f;
        break;
    case AudienceAdSize::RECTANGLE_HEIGHT_250:
        width = 600.0f;
        height = 500.0f;
        break;
    }
    // The rectangle gets left = (1280 - 600) / 2 = 340, and at the bottom top = 720 - 500 = 220. A
    // full-width strip gets left = 0, and the 50 point one at the bottom top = 620. Any position
    // but BOTTOM gives top = 0.
    const float left = (Widget::referenceWidth - width) / 2.0f;
    const float top =
        position == AudienceAdPosition::BOTTOM ? Widget::referenceHeight - height : 0.0f;
    return {left, top, width, height};
}

} // namespace rr
