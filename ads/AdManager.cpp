/*
 * Runs the game's ad requests: a sequence id picks a row of the table, the row's rotation picks a
 * network, and one fail-over is tried when that network shows nothing. One recorded instance
 * survives scene loads; its ids must be set before initialize copies them. While a request runs,
 * requestingSequence holds its sequence, so events and rewarded videos can be tied to it. Rewarded
 * videos get an id before they are handed to a network, and their end comes back later through SDK
 * callbacks to the listeners. Networks are started lazily, by the first show attempt or by
 * prepareSequence.
 */
#include "ads/AdManager.h"

#include "ads/ReleaseDate.h"
#include "platform/ads/AdEvents.h"
#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"

#include <utility>

namespace rr {

namespace {
const std::string chartboostLocation = ChartboostSdk::defaultLocation;
constexpr const char* rewardedVideoZone = "rewardedVideo";

// Restores the running request's sequence when a request ends.
class RequestScope {
  public:
    // The old value is kept so that requests can nest: if a listener asks for Gift while a
    // RewardedVideo request runs, the slot goes RewardedVideo, Gift, RewardedVideo, and what the
    // outer request still reports keeps its own sequence.
    RequestScope(AdManager::RequestedBy& slot, AdSequenceId sequence)
        : slot(slot), outer(std::exchange(slot, sequence)) {}
    ~RequestScope() { slot = outer; }
    // A copy would write the outer value back a second time, possibly over a newer request.
    RequestScope(const RequestScope&) = delete;
    RequestScope& operator=(const RequestScope&) = delete;

  private:
    AdManager::RequestedBy& slot;
    AdManager::RequestedBy outer;
};

// The observer's number for a sequence, -1 for none.
int reported(AdManager::RequestedBy sequence) {
    return sequence ? toIndex(*sequence) : -1;
}
} // namespace

// Both sources are lambdas, so the service and the clock are looked up at each use and not while
// this object is being constructed.
AdManager::AdManager()
    : adMob([this]() { return runtime().service<AdMobSdk>(); },
            [this]() { return gameSeconds(); }) {}

double AdManager::gameSeconds() const {
    return runtime().clock().realTime();
}

// Works before the manager's own onCreate has run: it finds the object, records it and initializes
// it, so the ids are copied at that moment and must already be set.
AdManager* AdManager::Instance(Runtime& runtime) {
    Ref<AdManager>& slot = runtime.instanceSlot<AdManager>();
    if (!slot) {
        if (AdManager* found = runtime.findObjectOfType<AdManager>()) {
            slot = found;
            runtime.keepAcrossLoads(found->object());
        }
    }
    AdManager* instance = slot.get();
    if (instance)
        instance->initialize();
    return instance;
}

void AdManager::becomeInstance() {
    runtime().instanceSlot<AdManager>() = this;
    initialize();
    runtime().keepAcrossLoads(object());
}

void AdManager::onCreate() {
    const Ref<AdManager>& slot = runtime().instanceSlot<AdManager>();
    // Instance may have recorded this very manager before its onCreate, so a filled slot alone
    // does not make it a duplicate.
    if (slot && slot.get() != this) {
        // A scene loaded again brings its own manager; the first one stays the only one.
        duplicate = true;
        // The flag set above is tested by onStart and onEnable; without it a duplicate reaching
        // them would overwrite the recorded instance and subscribe a second time.
        runtime().destroy(object());
        return;
    }
    becomeInstance();
}

void AdManager::onStart() {
    if (duplicate)
        return;
    // Repeats what onCreate did; this is harmless because initialize returns at once the second
    // time and the slot receives the same object.
    becomeInstance();
    computeReleaseDate();
}

void AdManager::onEnable() {
    if (!duplicate)
        subscribeChartboost();
}

void AdManager::onDisable() {
    ChartboostSdk* cb = chartboost();
    if (cb && completedListener != 0)
        cb->unsubscribe(completedListener);
    if (cb && closedListener != 0)
        cb->unsubscribe(closedListener);
    // Cleared even when the SDK is gone, since subscribeChartboost takes a non-zero
    // completedListener to mean that both listeners are in place. chartboostShow is left alone: if
    // its end is missed while nobody listens, the time-out in chartboostRewardedFree frees the
    // slot.
    completedListener = 0;
    closedListener = 0;
}

// May be called repeatedly: it does nothing without an SDK or when already subscribed, so a show
// attempt can call it again for an SDK that arrived late.
void AdManager::subscribeChartboost() {
    ChartboostSdk* cb = chartboost();
    if (!cb || completedListener != 0)
        return;
    // The callbacks hold a Ref and test it on each call, so a notification that comes after the
    // manager is gone does nothing.
    const Ref<AdManager> self(this);
    completedListener =
        cb->subscribeRewardedVideoCompleted([self](const std::string& location, int reward) {
            if (AdManager* manager = self.get())
                manager->didCompleteRewardedVideo(location, reward);
        });
    closedListener = cb->subscribeAdClosed([self](AdKind kind, const std::string& location) {
        if (AdManager* manager = self.get())
            manager->chartboostAdClosed(kind, location);
    });
}

// Runs from onStart; until then, and for a date such as 31.2., releaseDate stays at the minimum
// time point and ShowAdsForTimeCheck answers true.
void AdManager::computeReleaseDate() {
    // A date that is no date leaves the earliest time in place.
    if (const auto midnight = ReleaseDate::localMidnight(Day, Month, Year))
        releaseDate = *midnight;
    else
        Log::warn("AdManager: release date ", Day, ".", Month, ".", Year, " is not a local date");
}

bool AdManager::ShowAdsForTimeCheck() const {
    return ShowAdsForTimeCheck(Clock::now());
}

bool AdManager::ShowAdsForTimeCheck(Clock::time_point now) const {
    // The boundary counts as reached: for 1.1.2026, local midnight itself passes and one second
    // earlier does not.
    return releaseDate <= now;
}

ChartboostSdk* AdManager::chartboost() const {
    return runtime().service<ChartboostSdk>();
}

VideoAdsSdk* AdManager::videoAds() const {
    return runtime().service<VideoAdsSdk>();
}

// Copies the configured values once. Later changes to the aS fields have no effect, and a later
// answerTimeoutSeconds reaches only the Chartboost wait, which reads the field directly, not
// AdMob.
void AdManager::initialize() {
    if (initialized)
        return;
    admobBannerID = aSAdmobBannerID;
    admobInterstitialID = aSAdmobInterstitialID;
    chartboostID = aSChartboostID;
    chartboostSignature = aSChartboostSignature;
    videoAdsID = aSVideoAdsID;
    adMob.loadTimeoutSeconds = answerTimeoutSeconds;
    initialized = true;
}

// The table can be shorter than the enum: with 3 rows, RewardedVideo (4) gives null. The pointer
// leads into the vector, so it must not be kept across a change of adSequences.
AdSequence* AdManager::rowOf(AdSequenceId sequence) {
    const int row = toIndex(sequence);
    if (row < 0 || static_cast<std::size_t>(row) >= adSequences.size())
        return nullptr;
    return &adSequences[static_cast<std::size_t>(row)];
}

void AdManager::ShowSequence(int row) {
    // A valid number is reported by the other overload and an invalid one just below, so each
    // request gives one event: 2 goes on as ReturnHome, while 5 is reported as 5 and ends here.
    if (const std::optional<AdSequenceId> sequence = sequenceAt(row)) {
        ShowSequence(*sequence);
        return;
    }
    if (AdEvents* events = runtime().service<AdEvents>())
        events->sequenceRequested(row);
}

void AdManager::ShowSequence(AdSequenceId sequenceId) {
    if (AdEvents* events = runtime().service<AdEvents>())
        events->sequenceRequested(toIndex(sequenceId));
    AdSequence* row = rowOf(sequenceId);
    if (!row)
        return;
    // Set only for a sequence that has a row, but before the empty and skip-first exits, so a
    // swallowed request still decides which fail-over ShowDefaultFailover uses.
    currentSeqNum = sequenceId;
    AdSequence& sequence = *row;
    const int size = static_cast<int>(sequence.adSequence.size());
    if (size == 0)
        return;
    // A position set from outside the list wraps into it rather than reading past its end.
    int count = sequence.Count();
    if (count < 0 || count >= size) {
        // C++ keeps the sign of the dividend in a remainder, hence the added size. With 3
        // networks, 7 becomes 1, and -1 becomes (-1 + 3) % 3 = 2.
        count = (count % size + size) % size;
        sequence.Count(count);
    }
    const AdNetwork network = sequence.adSequence[static_cast<std::size_t>(count)];
    // IsFirst clears its flag when read, so it comes last and is read only if skipFirst is set.
    // Returning before the advance keeps the position: with a list A, B the swallowed request
    // leaves A for the next one.
    if (sequence.skipFirst && sequence.IsFirst())
        return;
    // The position moves on before the show, whether or not the network has an ad, so a network
    // with nothing ready does not hold up the rotation.
    sequence.Count((count + 1) % size);
    // Copied because showing runs listeners, which may change the public table; the row reference
    // is not used after that.
    const AdNetwork failOver = sequence.failOver;
    RequestScope scope(requestingSequence, sequenceId);
    if (showAdNetwork(network))
        return;
    // Asking the same network again would only repeat the failed attempt. The fail-over's own
    // result is dropped, so there is never a third try.
    if (failOver != network)
        showAdNetwork(failOver);
}

bool AdManager::showAdNetwork(AdNetwork network) {
    switch (network) {
    case AdNetwork::ADMOBINTERSTITIAL:
        return ShowAdmobInterstitial();
    case AdNetwork::CHARTBOOST:
        return ShowChartboostInterstitial();
    case AdNetwork::VIDEOADS:
        return ShowVideoAds();
    case AdNetwork::VIDEOADSREWARDEDVIDEO:
        return ShowVideoRewardedVideo(rewardedVideoZone);
    case AdNetwork::CHARTBOOSTREWARDEDVIDEO:
        return ShowChartboostRewardedVideo();
    // Counts as shown, so an EMPTY entry in a rotation is a deliberate pause that does not trigger
    // the fail-over.
    case AdNetwork::EMPTY:
        break;
    }
    return true;
}

// Uses the last requested sequence that has a row, or Interruption before any request. The
// rotation position does not move.
void AdManager::ShowDefaultFailover(AdNetwork current) {
    const AdSequence* sequence = rowOf(currentSeqNum);
    if (!sequence)
        return;
    // Makes the fail-over ad count for the current sequence; without it the ad would be reported
    // with -1.
    RequestScope scope(requestingSequence, currentSeqNum);
    ShowFailover(current, sequence->failOver);
}

void AdManager::ShowFailover(AdNetwork current, AdNetwork failOver) {
    if (current != failOver)
        showAdNetwork(failOver);
}

void AdManager::initAdNetwork(AdNetwork network) {
    switch (network) {
    case AdNetwork::ADMOBINTERSTITIAL:
        initializeAdmobInterstitial();
        break;
    case AdNetwork::CHARTBOOST:
    case AdNetwork::CHARTBOOSTREWARDEDVIDEO:
        initializeChartboost();
        cacheChartboost();
        break;
    case AdNetwork::VIDEOADS:
    case AdNetwork::VIDEOADSREWARDEDVIDEO:
        initializeVideoAds();
        break;
    case AdNetwork::EMPTY:
        break;
    }
}

void AdManager::prepareSequence(AdSequenceId sequenceId) {
    const AdSequence* sequence = rowOf(sequenceId);
    if (!sequence)
        return;
    for (AdNetwork network : sequence->adSequence)
        prepareNetwork(network);
    prepareNetwork(sequence->failOver);
}

void AdManager::prepareNetwork(AdNetwork network) {
    initAdNetwork(network);
    // Chartboost shows each cached ad once; the next one is only asked for here or by a show
    // attempt that finds none.
    ChartboostSdk* cb = chartboost();
    // initAdNetwork has just tried to start Chartboost; while it is still not initialized, nothing
    // can be asked of its cache. The has-checks below keep repeated calls from requesting an ad
    // that is already there.
    if (!cb || !cb->isInitialized())
        return;
    if (network == AdNetwork::CHARTBOOSTREWARDEDVIDEO && !cb->hasRewardedVideo(chartboostLocation))
        cb->cacheRewardedVideo(chartboostLocation);
    if (network == AdNetwork::CHARTBOOST && !cb->hasInterstitial(chartboostLocation))
        cb->cacheInterstitial(chartboostLocation);
}

void AdManager::reportShown(const char* network, AdKind kind) {
    if (AdEvents* events = runtime().service<AdEvents>())
        events->adShown(network, kind, reported(requestingSequence));
}

// AdMob

void AdManager::initializeAdmobInterstitial() {
    if (initAdmobInterstitial)
        return;
    // Asked for once from here; after that AdMob itself requests the next interstitial when one
    // closes or fails.
    adMob.RequestInterstitial(admobInterstitialID);
    initAdmobInterstitial = true;
}

bool AdManager::ShowAdmobInterstitial() {
    if (!runtime().service<AdMobSdk>()) {
        Log::warn("AdMob: no SDK in this build; nothing to show");
        return false;
    }
    initializeAdmobInterstitial();
    if (!adMob.ShowInterstitial())
        return false;
    reportShown("AdMob", AdKind::Interstitial);
    return true;
}

void AdManager::initializeAdmobBanner() {
    if (initAdmobBanner)
        return;
    if (const std::optional<AdMobAdSize> size = adMobSizeOf(admobBannerSize))
        adMob.RequestBanner(admobBannerID, *size, admobBannerPosition);
    else
        Log::info("AdMob: banner size ", static_cast<int>(admobBannerSize),
                  " is no banner size; no banner");
    // Set even when the size is unusable, so later ShowBanner calls do not log the same message
    // again; bannerView then stays null, which ShowBanner and HideBanner test for.
    initAdmobBanner = true;
}

void AdManager::ShowBanner() {
    if (!admobBanner)
        return;
    initializeAdmobBanner();
    if (adMob.bannerView)
        adMob.bannerView->show();
}

void AdManager::HideBanner() {
    if (adMob.bannerView)
        adMob.bannerView->hide();
}

// Chartboost

void AdManager::initializeChartboost() {
    ChartboostSdk* cb = chartboost();
    if (!cb || cb->isInitialized())
        return;
    cb->initialize(chartboostID, chartboostSignature);
    cb->cacheInterstitial(chartboostLocation);
    cb->cacheRewardedVideo(chartboostLocation);
}

void AdManager::cacheChartboost() {
    ChartboostSdk* cb = chartboost();
    if (cb && !cb->isInitialized())
        cb->initialize(chartboostID, chartboostSignature);
}

bool AdManager::ShowChartboostInterstitial() {
    ChartboostSdk* cb = chartboost();
    if (!cb) {
        Log::warn("Chartboost: no SDK in this build; nothing to show");
        return false;
    }
    initializeChartboost();
    if (cb->hasInterstitial(chartboostLocation)) {
        cb->showInterstitial(chartboostLocation);
        reportShown("Chartboost", AdKind::Interstitial);
        return true;
    }
    // Nothing was ready, so an ad is requested for a later attempt, and false lets the sequence go
    // to its fail-over now.
    cb->cacheInterstitial(chartboostLocation);
    return false;
}

bool AdManager::ShowChartboostRewardedVideo() {
    ChartboostSdk* cb = chartboost();
    if (!cb) {
        Log::warn("Chartboost: no SDK in this build; nothing to show");
        return false;
    }
    initializeChartboost();
    if (!cb->hasRewardedVideo(chartboostLocation)) {
        cb->cacheRewardedVideo(chartboostLocation);
        return false;
    }
    // Tested after the cache check, so a video that is not ready does not cause a waiting one to
    // be given up.
    if (!chartboostRewardedFree())
        return false;
    // The SDK may have come after this manager was enabled: listen before showing.
    if (isActiveAndEnabled())
        subscribeChartboost();
    // Copied into the show record because the end normally arrives after the request is over, when
    // requestingSequence has been restored.
    const RequestedBy sequence = requestingSequence;
    // Recorded before the SDK is called: a completion or close that arrived during
    // showRewardedVideo would otherwise find no show and be ignored. Listeners hear of the show
    // first, through tellShown.
    chartboostShow = ChartboostShow{tellShown(sequence), sequence, false, gameSeconds()};
    cb->showRewardedVideo(chartboostLocation);
    reportShown("Chartboost", AdKind::RewardedVideo);
    return true;
}

bool AdManager::chartboostRewardedFree() {
    if (!chartboostShow)
        return true;
    const double waited = gameSeconds() - chartboostShow->since;
    // With a limit of 30 and a show begun at second 100, a request at 120 is refused and goes to
    // the fail-over; at 130 the wait is no longer below the limit and the old show is given up.
    if (waited < answerTimeoutSeconds) {
        Log::info("Chartboost: the last rewarded video has not told its end yet; not another");
        return false;
    }
    const ChartboostShow lost = *std::exchange(chartboostShow, std::nullopt);
    Log::info("Chartboost: the rewarded video shown ", static_cast<int>(waited),
              " s ago never told its end; it pays nothing");
    tellRewarded(lost.id, lost.sequence, RewardedVideoResult::Failed);
    return true;
}

void AdManager::didCompleteRewardedVideo(const std::string& location, int reward) {
    if (!chartboostShow || chartboostShow->completed) {
        Log::info("Chartboost: a rewarded video completion with no video waiting for it; ignored");
        return;
    }
    Log::info("Chartboost: rewarded video completed at ", location, ", reward ", reward);
    // The show stays recorded until its close, which keeps the next video waiting and lets
    // chartboostAdClosed tell a finished video from a skipped one. The reward is told here,
    // without waiting for the close.
    chartboostShow->completed = true;
    tellRewarded(chartboostShow->id, chartboostShow->sequence, RewardedVideoResult::Finished);
}

void AdManager::chartboostAdClosed(AdKind kind, const std::string&) {
    if (kind != AdKind::RewardedVideo || !chartboostShow)
        return;
    // The slot is emptied before listeners are told, so a listener can start the next rewarded
    // video straight away.
    const ChartboostShow ended = *std::exchange(chartboostShow, std::nullopt);
    if (ended.completed)
        return;
    Log::info("Chartboost: rewarded video closed before its end");
    tellRewarded(ended.id, ended.sequence, RewardedVideoResult::Skipped);
}

// The video network

void AdManager::initializeVideoAds() {
    VideoAdsSdk* video = videoAds();
    if (video && video->isSupported() && !video->isInitialized())
        video->initialize(videoAdsID);
}

// Passes no result callback and takes no show id, so the rewarded-video listeners hear nothing of
// these ads.
bool AdManager::ShowVideoAds() {
    VideoAdsSdk* video = videoAds();
    if (!video) {
        Log::warn("VideoAds: no SDK in this build; nothing to show");
        return false;
    }
    initializeVideoAds();
    if (video->isSupported() && video->isReady()) {
        video->show("");
        reportShown("VideoAds", AdKind::Interstitial);
        return true;
    }
    return false;
}

bool AdManager::ShowVideoRewardedVideo(const std::string& zone) {
    VideoAdsSdk* video = videoAds();
    if (!video) {
        Log::warn("VideoAds: no SDK in this build; nothing to show");
        return false;
    }
    initializeVideoAds();
    // An empty zone is the network's default placement.
    // Supported is tested too: where the network does not run, nothing is ever shown.
    if (!video->isSupported() || !video->isReady(zone))
        return false;
    const RequestedBy sequence = requestingSequence;
    const ShowId show = tellShown(sequence);
    // Inserted before the show, since AdCallbackhandler drops a result whose id is not in the set.
    // As each callback carries its own id, several videos may be open at once, unlike with
    // Chartboost.
    openVideoShows.insert(show);
    VideoAdsSdk::ShowOptions options;
    options.resultCallback = [self = Ref<AdManager>(this), sequence,
                              show](VideoAdsSdk::ShowResult result) {
        if (AdManager* manager = self.get())
            manager->AdCallbackhandler(result, sequence, show);
    };
    video->show(zone, std::move(options));
    reportShown("VideoAds", AdKind::RewardedVideo);
    return true;
}

void AdManager::AdCallbackhandler(VideoAdsSdk::ShowResult result, RequestedBy sequence,
                                  ShowId show) {
    // Erasing is also the test: the first result removes the id and returns 1, a repeated one
    // returns 0 and stops here, so no video is rewarded twice.
    if (openVideoShows.erase(show) == 0) {
        Log::info("VideoAds: a rewarded video told its end again; ignored");
        return;
    }
    switch (result) {
    case VideoAdsSdk::ShowResult::Finished:
        Log::info("VideoAds: the rewarded video was watched to its end");
        tellRewarded(show, sequence, RewardedVideoResult::Finished);
        return;
    case VideoAdsSdk::ShowResult::Skipped:
        Log::info("VideoAds: the rewarded video was skipped");
        tellRewarded(show, sequence, RewardedVideoResult::Skipped);
        return;
    case VideoAdsSdk::ShowResult::Failed:
        Log::info("VideoAds: the rewarded video failed to be shown");
        tellRewarded(show, sequence, RewardedVideoResult::Failed);
        return;
    }
}

// Rewarded-video listeners

// The two lists count their ids apart; odd ids for the ends, even for the shows.
AdManager::ListenerId
AdManager::onRewardedVideoResult(std::function<void(RequestedBy, RewardedVideoResult)> listener) {
    // Subscribes through onRewardedVideoEnded, so the id it returns is odd and is removed in the
    // same way. The wrapper is never empty itself, which is why the inner listener is tested on
    // each call.
    return onRewardedVideoEnded(
        [listener = std::move(listener)](ShowId, RequestedBy sequence, RewardedVideoResult result) {
            if (listener)
                listener(sequence, result);
        });
}

AdManager::ListenerId AdManager::onRewardedVideoEnded(
    std::function<void(ShowId, RequestedBy, RewardedVideoResult)> listener) {
    // List ids 1, 2, 3 become 1, 3, 5 here and 2, 4, 6 in onRewardedVideoShown, so one number
    // tells both the list and the place in it.
    return rewardedEnded.subscribe(std::move(listener)) * 2 - 1;
}

AdManager::ListenerId
AdManager::onRewardedVideoShown(std::function<void(ShowId, RequestedBy)> listener) {
    return rewardedShown.subscribe(std::move(listener)) * 2;
}

void AdManager::removeRewardedVideoListener(ListenerId id) {
    if (id == 0)
        return;
    // Undoes the numbering: 5 gives (5 + 1) / 2 = 3 in the list of ends, 6 gives 3 in the list of
    // shows. Zero means no listener and is turned away above.
    if (id % 2 == 1)
        rewardedEnded.unsubscribe((id + 1) / 2);
    else
        rewardedShown.unsubscribe(id / 2);
}

AdManager::ShowId AdManager::tellShown(RequestedBy sequence) {
    // Counted up before use, so the first id is 1 and 0 stays free to mean no show. Callers must
    // call this before handing the video to the network, so that listeners learn the id before any
    // result for it.
    const ShowId show = ++lastShowId;
    rewardedShown.fire(show, sequence);
    return show;
}

void AdManager::tellRewarded(ShowId show, RequestedBy sequence, RewardedVideoResult result) {
    rewardedEnded.fire(show, sequence, result);
}

} // namespace rr
