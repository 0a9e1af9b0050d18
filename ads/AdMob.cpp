/*
 * Keeps an AdMob interstitial on hand and puts up the banner, logging what the SDK reports.
 * RequestInterstitial creates the ad, subscribes to its events and starts the load; its close or
 * failure handler leads back there for the next one. ShowInterstitial shows a loaded ad, and it is
 * also where a load without an answer is noticed. SDK callbacks test the life token before they
 * touch this object.
 */
#include "ads/AdMob.h"

#include "platform/app/Log.h"

namespace rr {

AdMob::AdMob(SdkSource sdk, TimeSource clock) : sdk(std::move(sdk)), clock(std::move(clock)) {}

AdMob::~AdMob() {
    // The SDK objects must not tell anything to what is going away.
    if (interstitial)
        interstitial->destroy();
    if (bannerView)
        bannerView->destroy();
}

AdMobRequest AdMob::request() {
    AdMobRequest r;
    r.extras["color_bg"] = "9B30FF";
    return r;
}

template <class... Args>
std::function<void(Args...)> AdMob::guarded(void (AdMob::*handler)(Args...)) {
    // The bare pointer is followed only while life exists. The callback holds life weakly, so it
    // does not keep the token alive itself.
    return [self = this, alive = std::weak_ptr<const int>(life), handler](Args... args) {
        if (!alive.expired())
            (self->*handler)(args...);
    };
}

void AdMob::destroyInterstitial() {
    if (interstitial)
        interstitial->destroy();
    interstitial.reset();
}

void AdMob::RequestInterstitial(const std::string& unitId) {
    // Retries pass interstitialID itself as unitId; assigning it to itself changes nothing.
    interstitialID = unitId;
    destroyInterstitial();
    AdMobSdk* admob = sdk ? sdk() : nullptr;
    if (!admob) {
        Log::warn("AdMob: no SDK in this build; no interstitial");
        interstitialShowed = false;
        return;
    }
    interstitial = admob->createInterstitial(unitId);
    if (interstitial) {
        const std::weak_ptr<const int> alive = life;
        AdMobInterstitialEvents events;
        events.loaded = [this, alive] {
            if (alive.expired())
                return;
            // An answered load can no longer time out.
            loadingSince.reset();
            Log::info("AdMob: interstitial loaded");
        };
        events.failedToLoad = guarded<const std::string&>(&AdMob::interstitialFailed);
        events.opened = [alive] {
            if (!alive.expired())
                Log::info("AdMob: interstitial opened");
        };
        events.closing = [alive] {
            if (!alive.expired())
                Log::info("AdMob: interstitial closing");
        };
        events.closed = guarded<>(&AdMob::interstitialClosed);
        events.leftApplication = [alive] {
            if (!alive.expired())
                Log::info("AdMob: interstitial left the application");
        };
        // Subscribing and noting the start time both come before load, so an answer given during
        // load is heard and clears the time. Noted afterwards, the time would make an answered
        // load look pending.
        interstitial->subscribe(std::move(events));
        loadingSince = clock ? std::optional<double>(clock()) : std::nullopt;
        interstitial->load(request());
    }
    interstitialShowed = false;
}

bool AdMob::ShowInterstitial() {
    // An ad already shown blocks further shows until its close requests a new one; a stop is not
    // lifted by anything here.
    if (interstitialShowed || interstitialStopped) {
        Log::info("AdMob: interstitial ", interstitialStopped ? "stopped" : "already shown");
        return false;
    }
    if (interstitial && interstitial->isLoaded()) {
        loadingSince.reset();
        interstitial->show();
        interstitialShowed = true;
        return true;
    }
    // No timer runs: the limit is tested only when a show is tried. For a load begun at second 10
    // with a limit of 30, a try at 39 just reports it as not loaded, while one at 40 counts a
    // failure.
    if (loadTimedOut()) {
        // Counted as a failure, so that a network that never answers is given up like one
        // that always fails.
        interstitialFailed("no answer in " + std::to_string(static_cast<int>(loadTimeoutSeconds)) +
                           " s");
        return false;
    }
    Log::info("AdMob: interstitial not loaded");
    return false;
}

bool AdMob::loadTimedOut() const {
    return loadingSince && clock && clock() - *loadingSince >= loadTimeoutSeconds;
}

void AdMob::interstitialClosed() {
    Log::info("AdMob: interstitial closed");
    RequestInterstitial(interstitialID);
    interstitialShowed = false;
}

void AdMob::interstitialFailed(const std::string& error) {
    loadingSince.reset();
    const int before = interstitialFailedCounter++;
    Log::info("AdMob: interstitial failed to load (", error, "), failure ",
              interstitialFailedCounter);
    // The count before this failure decides: failures 1 to 20 see 0 to 19 and request again, the
    // 21st sees 20 and stops. Errors and time-outs share the counter.
    if (before < maxRetriedFailures) {
        RequestInterstitial(interstitialID);
        interstitialShowed = false;
    } else {
        interstitialStopped = true;
        Log::info("AdMob: interstitials stopped for this run");
    }
}

void AdMob::RequestBanner(const std::string& unitId, AdMobAdSize size, AdMobAdPosition position) {
    AdMobSdk* admob = sdk ? sdk() : nullptr;
    if (!admob) {
        Log::warn("AdMob: no SDK in this build; no banner");
        return;
    }
    // A new request replaces the old banner, which is destroyed before its successor is created.
    if (bannerView)
        bannerView->destroy();
    bannerView = admob->createBanner(unitId, size, position);
    if (!bannerView)
        return;
    const std::weak_ptr<const int> alive = life;
    // Keeps the pointer, not a copy of the text, so pass only string literals.
    auto line = [alive](const char* what) {
        return [alive, what] {
            if (!alive.expired())
                Log::info("AdMob: banner ", what);
        };
    };
    AdMobBannerEvents events;
    events.loaded = line("loaded");
    // Unlike an interstitial, a failed banner is only logged and not requested again here.
    events.failedToLoad = [alive](const std::string& error) {
        if (!alive.expired())
            Log::info("AdMob: banner failed to load (", error, ")");
    };
    events.opened = line("opened");
    events.closed = line("closed");
    events.leftApplication = line("left the application");
    bannerView->subscribe(std::move(events));
    bannerView->load(request());
}

} // namespace rr
