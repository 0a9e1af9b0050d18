#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace rr {

// Google AdMob, as the game uses it: interstitial objects and one banner view. Shaped after the
// vendor's plugin: an ad object is created for a unit id, its events are subscribed, then it is
// loaded with a request. Events arrive later, on the game thread, never from inside the call
// that caused them. An SDK object owns nothing of the game: the listeners it is given are
// std::functions that guard their own targets.

// A load request; extras are the network's extra parameters ("color_bg" = "9B30FF").
struct AdMobRequest {
    std::map<std::string, std::string> extras;
};

// The vendor's banner sizes, in points.
enum class AdMobAdSize { Banner, MediumRectangle, IABBanner, Leaderboard, SmartBanner };

// The vendor's banner positions, with the vendor's numbers.
enum class AdMobAdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};

struct AdMobInterstitialEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> failedToLoad;
    std::function<void()> opened;
    std::function<void()> closing;
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

class AdMobInterstitial {
  public:
    virtual ~AdMobInterstitial() = default;
    // Replaces the listeners of this interstitial.
    virtual void subscribe(AdMobInterstitialEvents events) = 0;
    virtual void load(const AdMobRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Shows a loaded interstitial full screen; does nothing when none is loaded.
    virtual void show() = 0;
    // Ends the interstitial: no event arrives after this, and it never loads or shows again.
    virtual void destroy() = 0;
};

struct AdMobBannerEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> failedToLoad;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

// A banner view is visible once it has loaded, until hide() (and again after show()).
class AdMobBannerView {
  public:
    virtual ~AdMobBannerView() = default;
    virtual void subscribe(AdMobBannerEvents events) = 0;
    virtual void load(const AdMobRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
};

class AdMobSdk {
  public:
    virtual ~AdMobSdk() = default;
    virtual std::unique_ptr<AdMobInterstitial> createInterstitial(const std::string& unitId) = 0;
    virtual std::unique_ptr<AdMobBannerView>
    createBanner(const std::string& unitId, AdMobAdSize size, AdMobAdPosition position) = 0;
};

} // namespace rr
