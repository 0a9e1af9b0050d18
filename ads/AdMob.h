#pragma once

#include "platform/ads/AdMobSdk.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rr {

// The only class that talks to the AdMob SDK; owned by AdManager. It keeps one interstitial
// loaded (re-requesting it when it closes or fails to load, up to 20 failures per run) and
// the banner view once one was requested.
class AdMob {
  public:
    // Where the SDK comes from at each use (the runtime's service); null means this build has
    // no AdMob, and every request then does nothing.
    using SdkSource = std::function<AdMobSdk*()>;
    // Seconds of the game's real time, for the load time-out; none means loads never time out.
    using TimeSource = std::function<double()>;
    // Failed loads retried at once; the next failure stops interstitials for the run.
    static constexpr int maxRetriedFailures = 20;

    explicit AdMob(SdkSource sdk, TimeSource clock = {});
    ~AdMob();
    AdMob(const AdMob&) = delete;
    AdMob& operator=(const AdMob&) = delete;

    // Created by the first banner request; none before.
    std::unique_ptr<AdMobBannerView> bannerView;
    std::unique_ptr<AdMobInterstitial> interstitial;
    bool interstitialShowed = false;
    bool interstitialStopped = false;
    int interstitialFailedCounter = 0; // never reset
    std::string interstitialID;
    // A load that has not answered after this long counts as a failed one: without it, a
    // network that never calls back would leave AdMob out for the rest of the run.
    double loadTimeoutSeconds = 30.0;

    void RequestInterstitial(const std::string& unitId);
    bool ShowInterstitial();
    void RequestBanner(const std::string& unitId, AdMobAdSize size, AdMobAdPosition position);

    // Every AdMob load carries this request.
    static AdMobRequest request();

  private:
    void destroyInterstitial();
    void interstitialClosed();
    void interstitialFailed(const std::string& error);
    bool loadTimedOut() const;
    // Wraps a handler so that it does nothing once this AdMob is gone.
    template <class... Args> std::function<void(Args...)> guarded(void (AdMob::*handler)(Args...));

    SdkSource sdk;
    TimeSource clock;
    // When the current interstitial was asked to load; cleared once it answered.
    std::optional<double> loadingSince;
    std::shared_ptr<const int> life = std::make_shared<const int>(0);
};

} // namespace rr
