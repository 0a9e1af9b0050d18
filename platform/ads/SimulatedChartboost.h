#pragma once

#include "platform/ads/AdNotification.h"
#include "platform/ads/ChartboostSdk.h"
#include "platform/ads/SimulatedNetwork.h"

#include <map>
#include <utility>

namespace rr {

// The desktop build's Chartboost: after initialise, a cache request for a location loads one
// interstitial or rewarded video in real time; showing it uses it up (the next needs a new
// cache request, as with the vendor's auto-cache off). A rewarded video watched to its end
// tells rewarded-video-completed, then closed; one closed early tells only closed, and so does
// one that a script made fail (it never appears). A cache that got no answer in twice its load
// time (at least 2 s) is started again by the next cache request.
class SimulatedChartboost : public ChartboostSdk, public SimulatedNetwork {
  public:
    // What the vendor's dashboard would pay per completed rewarded video.
    static constexpr int rewardAmount = 1;

    SimulatedChartboost(std::shared_ptr<AdSimulator> simulator, SimulatedNetworkSettings settings);

    bool isInitialized() const override { return initialized; }
    void initialize(const std::string& appId, const std::string& appSignature) override;

    bool hasInterstitial(const std::string& location) const override;
    void showInterstitial(const std::string& location) override;
    void cacheInterstitial(const std::string& location) override;

    bool hasRewardedVideo(const std::string& location) const override;
    void showRewardedVideo(const std::string& location) override;
    void cacheRewardedVideo(const std::string& location) override;

    ListenerId subscribeRewardedVideoCompleted(
        std::function<void(const std::string& location, int reward)> listener) override;
    ListenerId subscribeAdClosed(
        std::function<void(AdKind kind, const std::string& location)> listener) override;
    void unsubscribe(ListenerId id) override;

    bool showsRewardedVideos() const override { return true; }

    std::size_t completedListeners() const { return completed.size(); }
    std::size_t closedListeners() const { return closed.size(); }

  private:
    enum class Slot { Empty, Caching, Cached };
    using Key = std::pair<AdKind, std::string>;
    Slot slot(AdKind kind, const std::string& location) const;
    bool has(AdKind kind, const std::string& location) const;
    void cache(AdKind kind, const std::string& location);
    void show(AdKind kind, const std::string& location);
    // A cache that should have answered long ago: a new request starts it again, as the vendor
    // gives up a request that timed out.
    bool overdue(AdKind kind, const std::string& location) const;
    struct Attempt {
        double since = 0.0;
        std::uint64_t number = 0;
    };

    bool initialized = false;
    std::map<Key, Slot> slots;
    std::map<Key, Attempt> attempts;
    AdNotification<const std::string&, int> completed;
    AdNotification<AdKind, const std::string&> closed;
};

} // namespace rr
