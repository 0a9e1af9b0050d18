#pragma once

// The ad settings of the deployment, read from data/config.json. Only two top-level sections
// are read here; every other section belongs to someone else and is left alone.
//
// "ads":
//   aSAdmobBannerID, aSAdmobInterstitialID  text   AdMob banner and interstitial unit ids
//   aSChartboostID, aSChartboostSignature   text   Chartboost app id and app signature (secret)
//   aSVideoAdsID                            text   the video network's game id
//   sequences       array of at least 5 { networks: [names], failOver: name, skipFirst: bool }
//                   names are AdNetwork members: EMPTY, ADMOBINTERSTITIAL, CHARTBOOST, VIDEOADS,
//                   VIDEOADSREWARDEDVIDEO, CHARTBOOSTREWARDEDVIDEO; the index is the sequence id
//   admobBanner         bool   whether the AdMob banner is used at all
//   admobBannerSize     text   Banner, MediumRectangle, IABBanner, Leaderboard or SmartBanner
//   admobBannerPosition 0..6   top, bottom, top-left, top-right, bottom-left, bottom-right, centre
//   answerTimeoutSeconds 1..3600 (optional, default 30) seconds a network may take to answer a
//                       load or to tell a rewarded video's end before it counts as failed
//   releaseDate         { Day: 1..31, Month: 1..12, Year: 1900..2200 }
//   audience            the Audience network (FBManager and the banner test scene):
//     BannerID, InitID, RewardedID  text  banner, interstitial and rewarded video placements
//     NativeID, NativeBannerID      text  native placements (kept for the settings files)
//     isRewardedUsed                bool  whether FBManager loads and shows rewarded videos
//     testBannerID                  text  the banner test scene's own placement
//     releaseDate                   { Day, Month, Year } as above
// "simulatedNetworks": admob, chartboost, videoads, audience (further entries are ignored), each
//   fill        0..1   probability that a load or cache comes back with an ad
//   loadSeconds >= 0   real seconds a load or cache takes
//   failureRate 0..1   probability that a load fails outright (AdMob's failed-to-load)
//   adSeconds   > 0    real seconds a full-screen ad stays up unless closed
//
// A missing field, a wrong type or an unknown name throws SettingsError naming the field and
// what was expected. No value is ever logged or printed: the ids and the signature are secret.

#include "ads/AdSequence.h"
#include "ads/BannerSize.h"
#include "platform/ads/AdMobSdk.h"
#include "platform/ads/SimulatedAdNetworks.h"

#include <string>
#include <vector>

namespace rr {

class AdManager;
class AdViewScene;
class FBManager;
class Settings;

class AdSettings {
  public:
    static constexpr std::size_t minimumSequences = 5;

    std::string aSAdmobBannerID;
    std::string aSAdmobInterstitialID;
    std::string aSChartboostID;
    std::string aSChartboostSignature;
    std::string aSVideoAdsID;
    std::vector<AdSequence> adSequences;
    bool admobBanner = true;
    BannerSize admobBannerSize = BannerSize::SmartBanner;
    AdMobAdPosition admobBannerPosition = AdMobAdPosition::Top;
    double answerTimeoutSeconds = 30.0;
    int Day = 1;
    int Month = 1;
    int Year = 2026;

    // "ads.audience".
    struct Audience {
        std::string BannerID;
        std::string InitID;
        std::string NativeID;
        std::string NativeBannerID;
        std::string RewardedID;
        bool isRewardedUsed = false;
        std::string testBannerID;
        int Day = 1;
        int Month = 1;
        int Year = 2026;
    };
    Audience audience;
    SimulatedAdSettings simulatedNetworks;

    static AdSettings parse(const Settings& settings);

    // Sets the manager's fields. Call it in the scene set-up, before the manager's onCreate
    // (inside the scene builder): the manager copies its ids once, when it is created.
    void applyTo(AdManager& manager) const;
    // The same for the Audience manager (which loads its first ads when it is created) and for
    // the banner test scene.
    void applyTo(FBManager& manager) const;
    void applyTo(AdViewScene& scene) const;
};

} // namespace rr
