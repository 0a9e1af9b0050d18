#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rr {

class SceneObject;

// The Audience network, as the game uses it: interstitials, rewarded videos and a banner view,
// each an object created for a placement id, registered with the scene object that handles
// its callbacks, given its callbacks, then loaded. Callbacks arrive later, on the game thread,
// never from inside the call that caused them, and only while the registered object lives. An
// ad object owns nothing of the game; dropping it disposes it.

// The vendor's banner sizes; the game uses the 50-point-high banner.
enum class AudienceAdSize { BANNER_HEIGHT_50, BANNER_HEIGHT_90, RECTANGLE_HEIGHT_250 };

// The vendor's banner positions, with the vendor's numbers. Custom sits at the top edge here:
// the game never gives it an offset.
enum class AudienceAdPosition { CUSTOM = 0, TOP = 1, BOTTOM = 2 };

struct AudienceFullScreenCallbacks {
    std::function<void()> didLoad;
    std::function<void(const std::string& error)> didFailWithError;
    std::function<void()> willLogImpression;
    std::function<void()> didClick;
    std::function<void()> didClose;
    // The ad's screen went away without the ad telling a close first.
    std::function<void()> activityDestroyed;
};

struct AudienceRewardedCallbacks : AudienceFullScreenCallbacks {
    // The vendor's server confirmed (or refused) the reward of a video watched to its end.
    std::function<void()> didSucceed;
    std::function<void()> didFail;
};

struct AudienceBannerCallbacks {
    std::function<void()> didLoad;
    std::function<void(const std::string& error)> didFailWithError;
    std::function<void()> willLogImpression;
    std::function<void()> didClick;
};

class AudienceInterstitialAd {
  public:
    virtual ~AudienceInterstitialAd() = default;
    virtual void registerWith(SceneObject& handler) = 0;
    // Replaces the callbacks of this ad.
    virtual void setCallbacks(AudienceFullScreenCallbacks callbacks) = 0;
    virtual void loadAd() = 0;
    // Loaded and neither shown nor disposed since.
    virtual bool isValid() const = 0;
    // Shows a valid ad full screen; false, showing nothing, otherwise.
    virtual bool show() = 0;
    // Ends the ad: no callback arrives after this, and it never loads or shows again.
    virtual void dispose() = 0;
};

class AudienceRewardedVideoAd {
  public:
    virtual ~AudienceRewardedVideoAd() = default;
    virtual void registerWith(SceneObject& handler) = 0;
    virtual void setCallbacks(AudienceRewardedCallbacks callbacks) = 0;
    virtual void loadAd() = 0;
    virtual bool isValid() const = 0;
    virtual bool show() = 0;
    virtual void dispose() = 0;
};

// A banner view appears only when shown after it has loaded; dispose removes it.
class AudienceAdView {
  public:
    virtual ~AudienceAdView() = default;
    virtual void registerWith(SceneObject& handler) = 0;
    virtual void setCallbacks(AudienceBannerCallbacks callbacks) = 0;
    virtual void loadAd() = 0;
    virtual bool isValid() const = 0;
    // Shows a loaded banner at that edge; false, showing nothing, before it has loaded.
    virtual bool show(AudienceAdPosition position) = 0;
    virtual void dispose() = 0;
};

class AudienceSdk {
  public:
    virtual ~AudienceSdk() = default;
    virtual std::unique_ptr<AudienceInterstitialAd>
    createInterstitial(const std::string& placementId) = 0;
    virtual std::unique_ptr<AudienceRewardedVideoAd>
    createRewardedVideo(const std::string& placementId) = 0;
    virtual std::unique_ptr<AudienceAdView> createAdView(const std::string& placementId,
                                                         AudienceAdSize size) = 0;
};

} // namespace rr
