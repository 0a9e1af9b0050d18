/*
 * Keeps an interstitial and, when enabled, a rewarded video requested ahead of need, and builds a
 * banner on demand. Each load creates a new ad object and hooks up callbacks, which set the loaded
 * flags that the show methods and the frame timer read. A show that finds nothing ready passes the
 * request to an AdManager sequence. Closing a full-screen ad disposes of it, and the timer then
 * requests the next one.
 */
#include "ads/FBManager.h"

#include "ads/AdManager.h"
#include "platform/ads/AdEvents.h"
#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"

namespace rr {

// The search matters when a caller comes before the manager's own onCreate has filled the slot.
FBManager* FBManager::Instance(Runtime& runtime) {
    Ref<FBManager>& slot = runtime.instanceSlot<FBManager>();
    if (!slot) {
        if (FBManager* found = runtime.findObjectOfType<FBManager>()) {
            slot = found;
            runtime.keepAcrossLoads(found->object());
        }
    }
    return slot.get();
}

void FBManager::becomeInstance() {
    runtime().instanceSlot<FBManager>() = this;
    runtime().keepAcrossLoads(object());
}

void FBManager::onCreate() {
    totalTime = reloadSeconds;
    const Ref<FBManager>& slot = runtime().instanceSlot<FBManager>();
    // The slot can already hold this very object, when Instance found it before onCreate ran;
    // without the comparison the manager would then destroy itself.
    if (slot && slot.get() != this) {
        // A scene loaded again brings its own manager; the first one stays the only one.
        duplicate = true;
        runtime().destroy(object());
        // Leaving here keeps a duplicate from requesting ads, and the flag set above stops onStart
        // from handing it the slot.
        return;
    }
    becomeInstance();
    LoadInterstitial();
    if (isRewardedUsed)
        LoadRewardedVideo();
}

void FBManager::onStart() {
    if (duplicate)
        return;
    becomeInstance();
    // The countdown starts over, so the first retry is due 4 s after the start, not after
    // creation.
    totalTime = reloadSeconds;
    // A date that is no date leaves the earliest time in place.
    if (const auto midnight = ReleaseDate::localMidnight(Day, Month, Year))
        releaseDate = *midnight;
    else
        Log::warn("FBManager: release date ", Day, ".", Month, ".", Year, " is not a local date");
}

void FBManager::onFrame() {
    // Scaled time: a paused game asks the network for nothing.
    totalTime -= runtime().clock().deltaTime();
    // Exactly 0 still waits for the next frame. The overshoot is dropped: 0.01 s left and a 0.03 s
    // frame give -0.02, and the countdown restarts at 4.0, not 3.98.
    if (totalTime >= 0.0f)
        return;
    totalTime = reloadSeconds;
    // The flag is also false while a request is still under way, so a tick at that moment replaces
    // the request with a new one.
    if (!isLoaded)
        LoadInterstitial();
    if (!isLoadedRewarded && isRewardedUsed)
        LoadRewardedVideo();
}

void FBManager::onDestroy() {
    disposeInterstitial();
    disposeRewardedVideo();
    // A banner whose manager is gone could never be hidden again.
    disposeBanner();
}

// Looked up at each use and null when the service is absent, so every load path tests it first.
AudienceSdk* FBManager::sdk() const {
    return runtime().service<AudienceSdk>();
}

bool FBManager::ShowAdsForTimeCheck() const {
    return ShowAdsForTimeCheck(Clock::now());
}

bool FBManager::ShowAdsForTimeCheck(Clock::time_point now) const {
    // Midnight of the release day itself counts as reached. Until onStart has set a valid date,
    // releaseDate is the earliest time and the answer is true.
    return releaseDate <= now;
}

// Full-screen ads

void FBManager::LoadInterstitial() {
    AudienceSdk* audience = sdk();
    if (!audience) {
        Log::debug("Audience: no SDK in this build; no interstitial");
        return;
    }
    // The previous object goes with its callbacks; whatever it had loaded is gone with it.
    interstitialAd = audience->createInterstitial(InitID);
    // Cleared before loadAd, so a didLoad that arrives during that call is not overwritten.
    isLoaded = false;
    interstitialAd->registerWith(object());
    interstitialAd->setCallbacks(interstitialCallbacks());
    interstitialAd->loadAd();
}

void FBManager::LoadRewardedVideo() {
    // The timer tests this too, but the method is public and can be called directly.
    if (!isRewardedUsed)
        return;
    AudienceSdk* audience = sdk();
    if (!audience) {
        Log::debug("Audience: no SDK in this build; no rewarded video");
        return;
    }
    rewardedVideoAd = audience->createRewardedVideo(RewardedID);
    isLoadedRewarded = false;
    rewardedVideoAd->registerWith(object());
    rewardedVideoAd->setCallbacks(rewardedCallbacks());
    rewardedVideoAd->loadAd();
}

AudienceFullScreenCallbacks FBManager::interstitialCallbacks() {
    // The callbacks hold a handle instead of a bare pointer and test it on each call, because an
    // ad event may arrive after the manager is gone.
    const Ref<FBManager> self(this);
    AudienceFullScreenCallbacks c;
    c.didLoad = [self] {
        if (FBManager* m = self.get()) {
            m->isLoaded = true;
            m->didClose = false;
        }
    };
    // A failure starts no new request here; the flag stays down and the next timer tick makes one.
    c.didFailWithError = [self](const std::string& error) {
        Log::info("Audience: interstitial failed to load: ", error);
        if (FBManager* m = self.get())
            m->isLoaded = false;
    };
    c.willLogImpression = [] { Log::info("Audience: interstitial logged an impression"); };
    c.didClick = [] { Log::info("Audience: interstitial clicked"); };
    c.didClose = [self] {
        if (FBManager* m = self.get())
            m->interstitialClosed();
    };
    c.activityDestroyed = [self] {
        FBManager* m = self.get();
        // After a normal close didClose is already true, so only a screen that went away without
        // one is logged.
        if (!m || m->didClose)
            return;
        Log::info("Audience: the interstitial's screen was destroyed without a close");
        Log::info("Audience: nothing of the game changes for it");
    };
    return c;
}

AudienceRewardedCallbacks FBManager::rewardedCallbacks() {
    const Ref<FBManager> self(this);
    AudienceRewardedCallbacks c;
    c.didLoad = [self] {
        if (FBManager* m = self.get()) {
            m->isLoadedRewarded = true;
            // Reset with each loaded video, so the close of an earlier one does not hide a missing
            // close of this one.
            m->didCloseRewarded = false;
        }
    };
    c.didFailWithError = [self](const std::string& error) {
        Log::info("Audience: rewarded video failed to load: ", error);
        if (FBManager* m = self.get())
            m->isLoadedRewarded = false;
    };
    c.willLogImpression = [] { Log::info("Audience: rewarded video logged an impression"); };
    c.didClick = [] { Log::info("Audience: rewarded video clicked"); };
    c.didClose = [self] {
        if (FBManager* m = self.get())
            m->rewardedClosed();
    };
    c.activityDestroyed = [self] {
        FBManager* m = self.get();
        if (!m || m->didCloseRewarded)
            return;
        Log::info("Audience: the rewarded video's screen was destroyed without a close");
        Log::info("Audience: nothing of the game changes for it");
    };
    // Rewards follow the rewarded sequence of AdManager; these only say what the server said.
    c.didSucceed = [] { Log::info("Audience: rewarded video validated by the server"); };
    c.didFail = [] { Log::info("Audience: rewarded video not validated by the server"); };
    return c;
}

void FBManager::interstitialClosed() {
    // Set before the disposal, so an activityDestroyed that follows sees that the ad was closed.
    didClose = true;
    disposeInterstitial();
}

void FBManager::rewardedClosed() {
    didCloseRewarded = true;
    disposeRewardedVideo();
}

void FBManager::ShowInterstitial() {
    // show() is reached only with a loaded ad in hand, and its result decides: false leads to the
    // fallback below.
    if (isLoaded && interstitialAd && interstitialAd->show()) {
        isLoaded = false;
        reportShown(AdKind::Interstitial);
        return;
    }
    // A loaded ad that the network will not show now counts as not loaded: the timer replaces
    // it and the request goes where an unloaded one would.
    isLoaded = false;
    requestFallback(interstitialFallbackSequence, "interstitial");
}

void FBManager::ShowRewardedVideo() {
    // With rewarded videos off the call ends here, and AdManager is not asked either.
    if (!isRewardedUsed)
        return;
    if (isLoadedRewarded && rewardedVideoAd && rewardedVideoAd->show()) {
        isLoadedRewarded = false;
        reportShown(AdKind::RewardedVideo);
        return;
    }
    isLoadedRewarded = false;
    requestFallback(rewardedFallbackSequence, "rewarded video");
}

// The last parameter only names the ad in the log line.
void FBManager::requestFallback(AdSequenceId sequence, const char* what) {
    if (AdManager* ads = AdManager::Instance(runtime()))
        ads->ShowSequence(sequence);
    else
        Log::info("Audience: no ", what, " loaded and no AdManager to ask");
}

void FBManager::reportShown(AdKind kind) {
    if (AdEvents* events = runtime().service<AdEvents>())
        events->adShown("Audience", kind, -1);
}

// Does nothing when there is no ad, so it can be called both on close and on destruction.
void FBManager::disposeInterstitial() {
    if (interstitialAd)
        interstitialAd->dispose();
    interstitialAd.reset();
}

void FBManager::disposeRewardedVideo() {
    if (rewardedVideoAd)
        rewardedVideoAd->dispose();
    rewardedVideoAd.reset();
}

// Banner

void FBManager::ShowBanner(AudienceAdPosition position) {
    // Every call is a new banner request; the old view goes first, so there is never two.
    disposeBanner();
    // Fetched after the disposal, so the old banner is taken down even when no new one can be
    // made.
    AudienceSdk* audience = sdk();
    if (!audience) {
        Log::warn("Audience: no SDK in this build; no banner");
        return;
    }
    adView = audience->createAdView(BannerID, AudienceAdSize::BANNER_HEIGHT_50);
    adView->registerWith(object());
    const Ref<FBManager> self(this);
    AudienceBannerCallbacks c;
    // The edge travels with the callback, since the banner is shown only once loaded. The adView
    // test covers a HideBanner that came while it was still loading.
    c.didLoad = [self, position] {
        if (FBManager* m = self.get(); m && m->adView)
            m->adView->show(position);
    };
    // Banners have no timer: after a failure the view stays, hasBanner() remains true, and a new
    // attempt needs another ShowBanner.
    c.didFailWithError = [](const std::string& error) {
        Log::info("Audience: banner failed to load: ", error);
    };
    c.willLogImpression = [] { Log::info("Audience: banner logged an impression"); };
    c.didClick = [] { Log::info("Audience: banner clicked"); };
    adView->setCallbacks(std::move(c));
    adView->loadAd();
}

void FBManager::HideBanner() {
    disposeBanner();
}

void FBManager::disposeBanner() {
    if (adView)
        adView->dispose();
    adView.reset();
}

} // namespace rr
