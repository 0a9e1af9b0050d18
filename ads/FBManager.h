#pragma once

#include "ads/AdSequenceId.h"
#include "ads/ReleaseDate.h"
#include "platform/ads/AdKind.h"
#include "platform/ads/AudienceSdk.h"
#include "platform/runtime/Script.h"

#include <memory>
#include <string>

namespace rr {

class Runtime;

// The game's second ad manager, for the Audience network: a banner at an edge of the screen,
// interstitials and, when enabled, rewarded videos. Unlike AdManager it keeps its full-screen
// ads preloaded: it asks for them as soon as it is created and again every 4 s of game time
// while none is loaded. When the game wants one that is not loaded, the request goes to an
// AdManager sequence instead (0 for an interstitial, 3 for a rewarded video). A singleton kept
// across loads, like AdManager; its rewarded videos pay nothing (the rewards follow sequence 4).
class FBManager : public Script {
  public:
    using Clock = ReleaseDate::Clock;
    static constexpr float reloadSeconds = 4.0f;
    static constexpr AdSequenceId interstitialFallbackSequence = AdSequenceId::Interruption;
    static constexpr AdSequenceId rewardedFallbackSequence = AdSequenceId::Gift;

    // The singleton: the recorded instance, or else the first FBManager among the loaded
    // scenes, which is then recorded and kept across loads. Null when there is none: every
    // caller tests it.
    static FBManager* Instance(Runtime& runtime);

    // Placement ids, set by the scene from the settings; never logged.
    std::string BannerID;
    std::string InitID;
    std::string NativeID;       // kept for the settings that hold it
    std::string NativeBannerID; // kept for the settings that hold it
    bool isRewardedUsed = false;
    std::string RewardedID;
    // Release date.
    int Day = 1;
    int Month = 1;
    int Year = 2026;

    // Loads a fresh banner and shows it at that edge once it has loaded.
    void ShowBanner(AudienceAdPosition position);
    void HideBanner();
    // Shows the loaded interstitial, or else asks AdManager for sequence 0.
    void ShowInterstitial();
    // When rewarded videos are used: shows the loaded one, or else asks for sequence 3.
    void ShowRewardedVideo();
    // Create and load a new ad object, replacing the previous one.
    void LoadInterstitial();
    void LoadRewardedVideo();
    // Whether the release date is reached (at or before now). No flow of the game asks.
    bool ShowAdsForTimeCheck() const;
    bool ShowAdsForTimeCheck(Clock::time_point now) const;

    // Run state, for tests.
    bool interstitialLoaded() const { return isLoaded; }
    bool rewardedLoaded() const { return isLoadedRewarded; }
    bool hasBanner() const { return adView != nullptr; }
    float secondsToReload() const { return totalTime; }
    Clock::time_point releaseTime() const { return releaseDate; }

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

  private:
    AudienceSdk* sdk() const;
    void becomeInstance();
    void reportShown(AdKind kind);
    AudienceFullScreenCallbacks interstitialCallbacks();
    AudienceRewardedCallbacks rewardedCallbacks();
    void interstitialClosed();
    void rewardedClosed();
    void disposeInterstitial();
    void disposeRewardedVideo();
    void disposeBanner();
    void requestFallback(AdSequenceId sequence, const char* what);

    std::unique_ptr<AudienceAdView> adView;
    std::unique_ptr<AudienceInterstitialAd> interstitialAd;
    bool isLoaded = false;
    bool didClose = false;
    float totalTime = reloadSeconds;
    [[maybe_unused]] int ad = 1; // kept for the scene data that names it
    std::unique_ptr<AudienceRewardedVideoAd> rewardedVideoAd;
    bool isLoadedRewarded = false;
    bool didCloseRewarded = false;
    Clock::time_point releaseDate = Clock::time_point::min();
    bool duplicate = false;
};

} // namespace rr
