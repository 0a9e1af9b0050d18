#pragma once

#include "ads/AdMob.h"
#include "ads/AdNetwork.h"
#include "ads/AdSequence.h"
#include "ads/AdSequenceId.h"
#include "ads/BannerSize.h"
#include "platform/ads/AdKind.h"
#include "platform/ads/AdNotification.h"
#include "platform/ads/ChartboostSdk.h"
#include "platform/ads/VideoAdsSdk.h"
#include "platform/runtime/Script.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rr {

class Runtime;

// How a rewarded video ended, as the networks report it.
enum class RewardedVideoResult { Failed, Skipped, Finished };

// The one object through which the game shows full-screen ads, rewarded videos and the AdMob
// banner. Placed in the splash scene, it survives every scene load; every other script reaches
// it through Instance. Callers ask for an ad by the number of a sequence and never name a
// network: the sequence rotates over its networks on every request and falls over once to its
// fail-over network when the chosen one has nothing ready. The networks' SDKs are runtime
// services; a missing one simply has nothing to show.
class AdManager : public Script {
  public:
    using Clock = std::chrono::system_clock;
    using ListenerId = std::uint64_t;
    // Every rewarded video handed to a network has its own id (never 0).
    using ShowId = std::uint64_t;
    // The sequence whose request showed an ad; none when it was shown outside a request.
    using RequestedBy = std::optional<AdSequenceId>;
    static constexpr double defaultAnswerTimeoutSeconds = 30.0;

    // The singleton: the recorded instance, or else the first AdManager among the loaded
    // scenes, which is then recorded and kept across loads. Runs initialize before returning.
    // Null when there is none: every caller tests it.
    static AdManager* Instance(Runtime& runtime);

    AdManager();

    // The sequence table; the row is the sequence id's number (toIndex), as the settings keep it.
    std::vector<AdSequence> adSequences;
    bool admobBanner = true;
    BannerSize admobBannerSize = BannerSize::SmartBanner;
    AdMobAdPosition admobBannerPosition = AdMobAdPosition::Top;
    // The configured ids, copied to the active ones by initialize; never logged.
    std::string aSAdmobBannerID;
    std::string aSAdmobInterstitialID;
    std::string aSChartboostID;
    std::string aSChartboostSignature;
    std::string aSVideoAdsID;
    // Release date.
    int Day = 1;
    int Month = 1;
    int Year = 2026;
    // Seconds of game time a network may take to answer (an AdMob load, the end of a Chartboost
    // rewarded video) before its request counts as failed and the sequence goes on without it.
    double answerTimeoutSeconds = defaultAnswerTimeoutSeconds;

    // Requests an ad from the sequence: rotation, first-request skip, one fail-over. A sequence
    // the settings' table has no row for is still reported and shows nothing.
    void ShowSequence(AdSequenceId sequence);
    // The same by row number, for tests and tools; a number that names no sequence is reported
    // and shows nothing.
    void ShowSequence(int row);
    // Shows one network now: true when it showed, or when there was nothing to show (EMPTY).
    bool showAdNetwork(AdNetwork network);
    void ShowBanner();
    void HideBanner();
    // Requests the AdMob banner, once per run.
    void initializeAdmobBanner();
    // Whether the release date is reached (at or before now).
    bool ShowAdsForTimeCheck() const;
    bool ShowAdsForTimeCheck(Clock::time_point now) const;
    // Shows the fail-over network of the current sequence when it differs from current.
    void ShowDefaultFailover(AdNetwork current);
    // Starts the networks of a sequence (and of its fail-over) now instead of on their first
    // show attempt, and asks Chartboost to cache what it has used up, so that a screen that
    // offers rewarded videos finds them ready. Idempotent; a sequence without a row does nothing.
    void prepareSequence(AdSequenceId sequence);

    // Rewarded videos handed to a network end with a result; listeners learn it with the
    // sequence whose request showed the video, once per video however often its network tells
    // the end. The rewards are paid elsewhere: this only tells. Ids are never 0.
    ListenerId onRewardedVideoResult(std::function<void(RequestedBy, RewardedVideoResult)> l);
    // The same with the video's id; and each video as it is handed to its network, before its
    // end can come.
    ListenerId
    onRewardedVideoEnded(std::function<void(ShowId, RequestedBy, RewardedVideoResult)> l);
    ListenerId onRewardedVideoShown(std::function<void(ShowId, RequestedBy)> l);
    void removeRewardedVideoListener(ListenerId id);

    // Run state, for the screens that show it and for tests.
    AdSequenceId currentSequence() const { return currentSeqNum; }
    bool isInitialized() const { return initialized; }
    bool bannerRequested() const { return initAdmobBanner; }
    bool interstitialRequested() const { return initAdmobInterstitial; }
    const AdMob& adMobState() const { return adMob; }
    Clock::time_point releaseTime() const { return releaseDate; }

    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void initialize();
    void initAdNetwork(AdNetwork network);
    void initializeAdmobInterstitial();
    bool ShowAdmobInterstitial();
    void initializeChartboost();
    void cacheChartboost();
    bool ShowChartboostInterstitial();
    bool ShowChartboostRewardedVideo();
    void didCompleteRewardedVideo(const std::string& location, int reward);
    void initializeVideoAds();
    bool ShowVideoAds();
    bool ShowVideoRewardedVideo(const std::string& zone);
    // The video network's result for a rewarded show, with the sequence that asked for it.
    void AdCallbackhandler(VideoAdsSdk::ShowResult result, RequestedBy sequence, ShowId show);
    // The settings' row of a sequence; null when the table is shorter.
    AdSequence* rowOf(AdSequenceId sequence);
    void ShowFailover(AdNetwork current, AdNetwork failOver);
    void prepareNetwork(AdNetwork network);

    // Chartboost's close of a rewarded video that did not complete: a skip.
    void chartboostAdClosed(AdKind kind, const std::string& location);
    void subscribeChartboost();
    void computeReleaseDate();
    void becomeInstance();
    void reportShown(const char* network, AdKind kind);
    ShowId tellShown(RequestedBy sequence);
    void tellRewarded(ShowId show, RequestedBy sequence, RewardedVideoResult result);
    // A Chartboost rewarded video may start only once the previous one told its end, or gave up.
    bool chartboostRewardedFree();
    double gameSeconds() const;
    ChartboostSdk* chartboost() const;
    VideoAdsSdk* videoAds() const;

    AdSequenceId currentSeqNum = AdSequenceId::Interruption;
    bool initialized = false;
    std::string admobBannerID;
    std::string admobInterstitialID;
    std::string chartboostID;
    std::string chartboostSignature;
    std::string videoAdsID;
    [[maybe_unused]] std::string supersonicAppKey; // kept for the scene data that names it
    bool initAdmobBanner = false;
    bool initAdmobInterstitial = false;
    [[maybe_unused]] bool initSuperSonic = false; // kept for the scene data that names it
    AdMob adMob;
    Clock::time_point releaseDate = Clock::time_point::min();

    // The sequence whose request is running, none outside ShowSequence.
    RequestedBy requestingSequence;
    // The Chartboost rewarded video on screen or waiting for its end. Chartboost names no video
    // in its notifications, so one at a time is what ties a completion to its video.
    struct ChartboostShow {
        ShowId id = 0;
        RequestedBy sequence;
        bool completed = false;
        double since = 0.0;
    };
    std::optional<ChartboostShow> chartboostShow;
    // The video network's rewarded videos whose end is not told yet.
    std::set<ShowId> openVideoShows;
    ShowId lastShowId = 0;
    bool duplicate = false;
    ChartboostSdk::ListenerId completedListener = 0;
    ChartboostSdk::ListenerId closedListener = 0;
    AdNotification<ShowId, RequestedBy> rewardedShown;
    AdNotification<ShowId, RequestedBy, RewardedVideoResult> rewardedEnded;
};

} // namespace rr
