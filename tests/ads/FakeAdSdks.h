/*
 * Stands in for the ad networks with plain public state: a test sets flags such as loaded or
 * interstitialCached, runs the game, then reads counters and ledgers. The fakes append to a ledger
 * held by reference, so shows from different networks keep their order when a test hands them the
 * same one. Game code owns the ad objects, while the AdMob fake keeps bare pointers to them, so it
 * must outlive its interstitials. Loading and caching calls are just recorded; an ad becomes
 * available when the test says so.
 */
#pragma once

// Scripted fakes of the three ad SDKs: they answer as the test says and record what the game
// asked of them. Events are told only when the test fires them, each on a copy of the listener
// (as the real SDKs' dispatchers do), so a listener may destroy the object that told it.

#include "platform/ads/AdMobSdk.h"
#include "platform/ads/AdNotification.h"
#include "platform/ads/ChartboostSdk.h"
#include "platform/ads/VideoAdsSdk.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace rr::testing {

// The copy is made before the call, so a listener may replace or destroy the stored one while it
// runs. An empty listener is skipped. The arguments are passed by reference and not copied, so
// they must not belong to something the listener destroys.
template <class F, class... Args> void tellCopy(const F& listener, const Args&... args) {
    F call = listener;
    if (call)
        call(args...);
}

class FakeAdMobSdk;

class FakeInterstitial : public AdMobInterstitial {
  public:
    FakeInterstitial(FakeAdMobSdk& sdk, std::string unitId);
    ~FakeInterstitial() override;
    void subscribe(AdMobInterstitialEvents e) override { events = std::move(e); }
    void load(const AdMobRequest& request) override;
    bool isLoaded() const override { return loaded && !destroyed; }
    void show() override;
    // Clearing the events silences later fire calls, but the object stays in the fake's live list
    // until its destructor runs.
    void destroy() override {
        destroyed = true;
        events = {};
    }

    FakeAdMobSdk& sdk;
    std::string unitId;
    AdMobInterstitialEvents events;
    AdMobRequest lastRequest;
    int loads = 0;
    bool loaded = false;
    bool destroyed = false;
};

class FakeBanner : public AdMobBannerView {
  public:
    void subscribe(AdMobBannerEvents e) override { events = std::move(e); }
    void load(const AdMobRequest& request) override {
        ++loads;
        lastRequest = request;
    }
    void show() override { ++shows; }
    void hide() override { ++hides; }
    // Just a mark: unlike the interstitial, a destroyed banner keeps its events.
    void destroy() override { destroyed = true; }

    AdMobBannerEvents events;
    AdMobRequest lastRequest;
    std::string unitId;
    AdMobAdSize size = AdMobAdSize::Banner;
    AdMobAdPosition position = AdMobAdPosition::Top;
    int loads = 0;
    int shows = 0;
    int hides = 0;
    bool destroyed = false;
};

// What the game showed, across the three fakes, in order.
using ShowLedger = std::vector<std::string>;

class FakeAdMobSdk : public AdMobSdk {
  public:
    explicit FakeAdMobSdk(ShowLedger& ledger) : ledger(ledger) {}

    std::unique_ptr<AdMobInterstitial> createInterstitial(const std::string& unitId) override {
        ++interstitialsCreated;
        return std::make_unique<FakeInterstitial>(*this, unitId);
    }
    std::unique_ptr<AdMobBannerView> createBanner(const std::string& unitId, AdMobAdSize size,
                                                  AdMobAdPosition position) override {
        ++bannersCreated;
        auto view = std::make_unique<FakeBanner>();
        view->unitId = unitId;
        view->size = size;
        view->position = position;
        // The game owns the view and this pointer isn't reset when the view is deleted, so use it
        // only while the game holds the newest banner.
        banner = view.get();
        return view;
    }

    // The interstitial the game holds now (the newest one alive).
    FakeInterstitial* current() const { return live.empty() ? nullptr : live.back(); }
    // Needs a living interstitial, as current() is null without one. The flag is set before the
    // listener runs, so a listener that asks isLoaded() gets true.
    void fireLoaded() {
        FakeInterstitial* ad = current();
        ad->loaded = true;
        tellCopy(ad->events.loaded);
    }
    // Leaves the loaded flag as it was.
    void fireFailed() { tellCopy(current()->events.failedToLoad, std::string("No fill")); }
    // The closed listener is looked up after closing has run. Closing must therefore leave the
    // object alive, and if it calls destroy() the closed event is empty and isn't told; closed
    // itself may delete the object.
    void fireClosed() {
        FakeInterstitial* ad = current();
        tellCopy(ad->events.closing);
        tellCopy(ad->events.closed);
    }

    ShowLedger& ledger;
    std::vector<FakeInterstitial*> live;
    FakeBanner* banner = nullptr;
    int interstitialsCreated = 0;
    int bannersCreated = 0;
};

inline FakeInterstitial::FakeInterstitial(FakeAdMobSdk& sdk, std::string unitId)
    : sdk(sdk), unitId(std::move(unitId)) {
    sdk.live.push_back(this);
}
inline FakeInterstitial::~FakeInterstitial() {
    // Removes this object wherever it stands in the list. If the game creates a replacement before
    // it drops the old one, the replacement stays last and remains current().
    std::erase(sdk.live, this);
}
inline void FakeInterstitial::load(const AdMobRequest& request) {
    ++loads;
    lastRequest = request;
}
// The ledger gets its entry even when nothing was loaded, so a show made too early is visible. One
// load serves one show.
inline void FakeInterstitial::show() {
    sdk.ledger.push_back("AdMob");
    loaded = false;
}

class FakeChartboostSdk : public ChartboostSdk {
  public:
    explicit FakeChartboostSdk(ShowLedger& ledger) : ledger(ledger) {}

    bool isInitialized() const override { return initialized; }
    void initialize(const std::string& id, const std::string& signature) override {
        ++initializations;
        initialized = true;
        appId = id;
        appSignature = signature;
    }
    // Another location than defaultLocation is never cached. Questions are counted too, so a test
    // can tell whether the game asked at all; asked is mutable because this method is const.
    bool hasInterstitial(const std::string& location) const override {
        ++asked;
        return interstitialCached && location == defaultLocation;
    }
    void showInterstitial(const std::string&) override {
        ledger.push_back("Chartboost");
        // With keepCached true the ad never runs out; set it to false to let one show empty the
        // cache.
        interstitialCached = keepCached;
    }
    void cacheInterstitial(const std::string& location) override {
        // Records the request without filling the cache, so the test decides when an ad arrives.
        cacheRequests.push_back("interstitial " + location);
    }
    bool hasRewardedVideo(const std::string& location) const override {
        ++asked;
        return rewardedCached && location == defaultLocation;
    }
    void showRewardedVideo(const std::string&) override {
        ledger.push_back("ChartboostRewarded");
        rewardedCached = keepCached;
    }
    void cacheRewardedVideo(const std::string& location) override {
        cacheRequests.push_back("rewarded " + location);
    }
    ListenerId subscribeRewardedVideoCompleted(
        std::function<void(const std::string&, int)> listener) override {
        // Two notifications share one id space: completed ids become odd and closed ids even.
        // Inner id 3 turns into 5 here and into 6 for closed, and unsubscribe turns both back into
        // 3. Inner ids are expected to start at 1.
        return completed.subscribe(std::move(listener)) * 2 - 1;
    }
    ListenerId
    subscribeAdClosed(std::function<void(AdKind, const std::string&)> listener) override {
        return closed.subscribe(std::move(listener)) * 2;
    }
    void unsubscribe(ListenerId id) override {
        if (id % 2 == 1)
            completed.unsubscribe((id + 1) / 2);
        else
            closed.unsubscribe(id / 2);
    }

    void fireCompleted(int reward = 10) { completed.fire(defaultLocation, reward); }
    void fireClosed(AdKind kind) { closed.fire(kind, defaultLocation); }

    ShowLedger& ledger;
    bool initialized = false;
    int initializations = 0;
    std::string appId;
    std::string appSignature;
    bool interstitialCached = true;
    bool rewardedCached = true;
    bool keepCached = true;
    mutable int asked = 0;
    std::vector<std::string> cacheRequests;
    AdNotification<const std::string&, int> completed;
    AdNotification<AdKind, const std::string&> closed;
};

class FakeVideoAdsSdk : public VideoAdsSdk {
  public:
    explicit FakeVideoAdsSdk(ShowLedger& ledger) : ledger(ledger) {}

    bool isSupported() const override { return supported; }
    bool isInitialized() const override { return initialized; }
    void initialize(const std::string& id) override {
        ++initializations;
        initialized = true;
        gameId = id;
    }
    bool isReady(const std::string& placement) const override {
        ++asked;
        // A lookup that doesn't insert, as the method is const; a placement missing from the map
        // is not ready.
        auto it = ready.find(placement);
        return it != ready.end() && it->second;
    }
    void show(const std::string& placement, ShowOptions options) override {
        // A named placement is part of the entry, as in "VideoAds:rewardedVideo", so the ledger
        // tells the kinds of video apart.
        ledger.push_back(placement.empty() ? "VideoAds" : "VideoAds:" + placement);
        lastCallback = std::move(options.resultCallback);
    }
    void fireResult(ShowResult result) {
        // Copied because the callback may call show() again, which replaces lastCallback. It isn't
        // cleared afterwards, so firing twice tells it twice.
        auto callback = lastCallback;
        if (callback)
            callback(result);
    }

    ShowLedger& ledger;
    bool supported = true;
    bool initialized = false;
    int initializations = 0;
    std::string gameId;
    std::map<std::string, bool> ready{{"", true}, {"rewardedVideo", true}};
    mutable int asked = 0;
    std::function<void(ShowResult)> lastCallback;
};

} // namespace rr::testing
