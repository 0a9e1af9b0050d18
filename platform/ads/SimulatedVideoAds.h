#pragma once

#include "platform/ads/SimulatedNetwork.h"
#include "platform/ads/VideoAdsSdk.h"

#include <map>

namespace rr {

// The desktop build's video ad network: once initialised it keeps its two placements, the
// default "video" and "rewardedVideo", loaded by itself, in real time. A load that comes back
// empty is tried again after the load time (at least a second); a shown placement loads its
// next ad after it closes, and one that gets no answer is given up and tried again. Its result is
// Finished when the countdown runs out and Skipped when the player closes it first; showing a
// placement that is not ready, or a rewarded video that a script made fail, reports Failed on the
// next tick. Placements other than the two are never ready.
class SimulatedVideoAds : public VideoAdsSdk, public SimulatedNetwork {
  public:
    static constexpr const char* defaultPlacement = "video";
    static constexpr const char* rewardedPlacement = "rewardedVideo";

    SimulatedVideoAds(std::shared_ptr<AdSimulator> simulator, SimulatedNetworkSettings settings);

    bool isSupported() const override { return supported; }
    bool isInitialized() const override { return initialized; }
    void initialize(const std::string& gameId) override;
    bool isReady(const std::string& placement = "") const override;
    void show(const std::string& placement, ShowOptions options = {}) override;

    bool showsRewardedVideos() const override { return true; }

    // A device the network does not run on: never initialises, never ready.
    void setSupported(bool on) { supported = on; }

  protected:
    void answerChanged() override;

  private:
    enum class State { Idle, Loading, Ready, Showing };
    struct Placement {
        State state = State::Idle;
        std::uint64_t attempt = 0; // a retry of an older attempt is dropped
    };
    static std::string resolve(const std::string& placement);
    void load(const std::string& placement);
    void retryLater(const std::string& placement);
    // Tells a show's result to the game, as this network's disorder has it.
    void tellResult(const std::function<void(ShowResult)>& callback, ShowResult result);

    bool supported = true;
    bool initialized = false;
    std::map<std::string, Placement> placements;
};

} // namespace rr
