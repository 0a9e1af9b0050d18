#pragma once

#include "platform/ads/AdKind.h"

#include <cstdint>
#include <functional>
#include <string>

namespace rr {

// Chartboost, as the game uses it: one app-wide SDK that is initialised with the app's id and
// signature and then caches and shows interstitials and rewarded videos per location. Its
// notifications arrive on the game thread, never from inside the call that caused them.
class ChartboostSdk {
  public:
    using ListenerId = std::uint64_t;
    // The vendor's default location.
    static constexpr const char* defaultLocation = "Default";

    virtual ~ChartboostSdk() = default;

    virtual bool isInitialized() const = 0;
    virtual void initialize(const std::string& appId, const std::string& appSignature) = 0;

    virtual bool hasInterstitial(const std::string& location) const = 0;
    virtual void showInterstitial(const std::string& location) = 0;
    virtual void cacheInterstitial(const std::string& location) = 0;

    virtual bool hasRewardedVideo(const std::string& location) const = 0;
    virtual void showRewardedVideo(const std::string& location) = 0;
    virtual void cacheRewardedVideo(const std::string& location) = 0;

    // "didCompleteRewardedVideo": a rewarded video was watched to its end; reward is the amount
    // set up for the location in the vendor's dashboard. Ids are never 0.
    virtual ListenerId subscribeRewardedVideoCompleted(
        std::function<void(const std::string& location, int reward)>) = 0;
    // "didCloseInterstitial" / "didCloseRewardedVideo": a shown ad left the screen (after its
    // completion notification, if any).
    virtual ListenerId
        subscribeAdClosed(std::function<void(AdKind kind, const std::string& location)>) = 0;
    // Removes a listener of either notification; an unknown id does nothing.
    virtual void unsubscribe(ListenerId id) = 0;
};

} // namespace rr
