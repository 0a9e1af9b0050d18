/*
 * Splits each ad into a handle, which the game owns, and a FakeAudienceAd record, which handle and
 * fake share. Handles write to the record what the game does; tests read it, change its flags and
 * fire the callbacks stored in it. The lists of records only grow, so their sizes count creations
 * and a disposed ad can still be examined. Handles hold a reference to the fake's ledger, so the
 * fake must outlive them.
 */
#pragma once

// A scripted fake of the Audience network: it records every ad object the game creates and
// what the game did with it, and tells a callback only when the test fires it (on a copy, and
// never after the ad was disposed or its registered object went, as the vendor's SDK).

#include "FakeAdSdks.h"

#include "platform/ads/AudienceSdk.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/SceneObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rr::testing {

// One ad object as the SDK sees it; outlives the game's handle to it.
struct FakeAudienceAd {
    std::string kind; // "interstitial", "rewarded", "banner"
    std::string placement;
    // Set for banners; the other kinds keep this default.
    AudienceAdSize size = AudienceAdSize::BANNER_HEIGHT_50;
    bool registered = false;
    // Tests false once the object is gone, which is how reachable() notices.
    Ref<SceneObject> handler;
    int loads = 0;
    int shows = 0;
    bool loaded = false;
    bool disposed = false;
    bool validWhenLoaded = true; // false: the view reports itself invalid even once loaded
    std::optional<AudienceAdPosition> shownAt;
    // Serves both full-screen kinds; an interstitial fills just the part it shares with rewarded
    // videos.
    AudienceRewardedCallbacks full;
    AudienceBannerCallbacks banner;

    // An ad that was never registered is reachable until disposed; a registered one also needs its
    // object alive.
    bool reachable() const { return !disposed && (!registered || handler); }
    // pick chooses a callback from this record, for example a.full.didClose. Reachability is
    // checked first, so a disposed ad drops the call silently.
    template <class Pick, class... Args> void fire(Pick pick, const Args&... args) {
        if (reachable())
            tellCopy(pick(*this), args...);
    }
};

// What the game asked of the fake, in order: "create interstitial", "show banner", ...
using AudienceLedger = std::vector<std::string>;

template <class Interface> class FakeAudienceObject : public Interface {
  public:
    FakeAudienceObject(std::shared_ptr<FakeAudienceAd> ad, AudienceLedger& ledger)
        : ad(std::move(ad)), ledger(ledger) {}
    // Dropping the handle counts as disposal but leaves no ledger line; "dispose ..." entries come
    // from an explicit dispose().
    ~FakeAudienceObject() override { ad->disposed = true; }
    void registerWith(SceneObject& object) override {
        ad->registered = true;
        ad->handler = &object;
    }
    void loadAd() override { ++ad->loads; }
    bool isValid() const override { return ad->loaded && !ad->disposed && ad->validWhenLoaded; }
    void dispose() override {
        // A repeated dispose() is harmless and gives a single ledger entry.
        if (!ad->disposed)
            ledger.push_back("dispose " + ad->kind);
        ad->disposed = true;
    }

  protected:
    std::shared_ptr<FakeAudienceAd> ad;
    AudienceLedger& ledger;
};

class FakeAudienceInterstitial : public FakeAudienceObject<AudienceInterstitialAd> {
  public:
    using FakeAudienceObject::FakeAudienceObject;
    void setCallbacks(AudienceFullScreenCallbacks c) override {
        // Empties the whole set first, so no rewarded-only callback is left, then assigns the
        // full-screen base part through the cast.
        ad->full = {};
        static_cast<AudienceFullScreenCallbacks&>(ad->full) = std::move(c);
    }
    bool show() override {
        // Written before the validity check, so the ledger counts attempts while shows counts
        // successes.
        ledger.push_back("show " + ad->kind);
        if (!isValid())
            return false;
        ++ad->shows;
        // A shown ad is used up: isValid() turns false and a second show() is refused until the
        // test marks it loaded again.
        ad->loaded = false;
        return true;
    }
};

class FakeAudienceRewarded : public FakeAudienceObject<AudienceRewardedVideoAd> {
  public:
    using FakeAudienceObject::FakeAudienceObject;
    void setCallbacks(AudienceRewardedCallbacks c) override { ad->full = std::move(c); }
    bool show() override {
        ledger.push_back("show " + ad->kind);
        if (!isValid())
            return false;
        ++ad->shows;
        ad->loaded = false;
        return true;
    }
};

class FakeAudienceBanner : public FakeAudienceObject<AudienceAdView> {
  public:
    using FakeAudienceObject::FakeAudienceObject;
    void setCallbacks(AudienceBannerCallbacks c) override { ad->banner = std::move(c); }
    bool show(AudienceAdPosition position) override {
        ledger.push_back("show banner");
        // Tests the flags directly, so validWhenLoaded doesn't affect a banner. Loaded also stays
        // true after a show, so the same banner can be shown again at another edge.
        if (!ad->loaded || ad->disposed)
            return false;
        ++ad->shows;
        ad->shownAt = position;
        return true;
    }
};

class FakeAudienceSdk : public AudienceSdk {
  public:
    std::unique_ptr<AudienceInterstitialAd>
    createInterstitial(const std::string& placement) override {
        return std::make_unique<FakeAudienceInterstitial>(
            record(interstitials, "interstitial", placement), ledger);
    }
    std::unique_ptr<AudienceRewardedVideoAd>
    createRewardedVideo(const std::string& placement) override {
        return std::make_unique<FakeAudienceRewarded>(record(rewarded, "rewarded", placement),
                                                      ledger);
    }
    std::unique_ptr<AudienceAdView> createAdView(const std::string& placement,
                                                 AudienceAdSize size) override {
        auto ad = record(banners, "banner", placement);
        ad->size = size;
        return std::make_unique<FakeAudienceBanner>(ad, ledger);
    }

    // The newest ad of each kind; the tests fire its callbacks.
    FakeAudienceAd& interstitial() { return *interstitials.back(); }
    // As with the other two, the list must not be empty, so the game has to have created such an
    // ad first.
    FakeAudienceAd& rewardedVideo() { return *rewarded.back(); }
    FakeAudienceAd& banner() { return *banners.back(); }

    // The flag is set before the callback, because the game may show the ad from inside didLoad,
    // as it does with banners. The kind decides which callback set is used, since a banner never
    // fills full. On an unreachable ad the flag still changes but nobody is told.
    static void loaded(FakeAudienceAd& ad) {
        ad.loaded = true;
        if (ad.kind == "banner")
            ad.fire([](auto& a) { return a.banner.didLoad; });
        else
            ad.fire([](auto& a) { return a.full.didLoad; });
    }
    // The loaded flag is left alone: an ad that had loaded before still looks loaded to the fake.
    static void failed(FakeAudienceAd& ad, const std::string& error) {
        if (ad.kind == "banner")
            ad.fire([](auto& a) { return a.banner.didFailWithError; }, error);
        else
            ad.fire([](auto& a) { return a.full.didFailWithError; }, error);
    }

    AudienceLedger ledger;
    std::vector<std::shared_ptr<FakeAudienceAd>> interstitials;
    std::vector<std::shared_ptr<FakeAudienceAd>> rewarded;
    std::vector<std::shared_ptr<FakeAudienceAd>> banners;

  private:
    std::shared_ptr<FakeAudienceAd> record(std::vector<std::shared_ptr<FakeAudienceAd>>& list,
                                           const char* kind, const std::string& placement) {
        // Shared ownership keeps the record readable in the list after the game has destroyed its
        // handle.
        auto ad = std::make_shared<FakeAudienceAd>();
        ad->kind = kind;
        ad->placement = placement;
        list.push_back(ad);
        ledger.push_back(std::string("create ") + kind);
        return ad;
    }
};

} // namespace rr::testing
