#pragma once

#include "platform/ads/AdEvents.h"
#include "platform/ads/SimulatedAdMob.h"
#include "platform/ads/SimulatedAudience.h"
#include "platform/ads/SimulatedChartboost.h"
#include "platform/ads/SimulatedNetwork.h"
#include "platform/ads/SimulatedVideoAds.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rr {

class Runtime;

// The settings of the shipped simulated networks, one entry per network.
struct SimulatedAdSettings {
    SimulatedNetworkSettings admob;
    SimulatedNetworkSettings chartboost;
    SimulatedNetworkSettings videoads;
    SimulatedNetworkSettings audience;
};

// The ad networks of the desktop build, for one run: builds the simulated networks from their
// settings, owns them, and provides them to the runtime as its AdMobSdk, ChartboostSdk,
// VideoAdsSdk and AudienceSdk services, with an AdEvents for the watchers. Create it after the
// Runtime and let it go before (declare it after the Runtime): going, it withdraws its services,
// and the runtime's objects only hold weak handles into it. (Should it outlive the runtime anyway,
// it leaves the dead runtime alone.)
class SimulatedAdNetworks {
  public:
    SimulatedAdNetworks(Runtime& runtime, const SimulatedAdSettings& settings);
    ~SimulatedAdNetworks();
    SimulatedAdNetworks(const SimulatedAdNetworks&) = delete;
    SimulatedAdNetworks& operator=(const SimulatedAdNetworks&) = delete;

    SimulatedAdMob& admob() { return *admobNetwork; }
    SimulatedChartboost& chartboost() { return *chartboostNetwork; }
    SimulatedVideoAds& videoAds() { return *videoAdsNetwork; }
    SimulatedAudience& audience() { return *audienceNetwork; }
    AdEvents& events() { return adEvents; }
    AdSimulator& simulator() { return *sim; }

    // The names the overrides take: "admob", "chartboost", "videoads", "audience", then "all".
    std::vector<std::string> networkNames() const;
    // The network of that name, or null.
    SimulatedNetwork* network(std::string_view name) const;
    // Forces an answer on one network, or on every network with "all"; false for an unknown name.
    bool setAnswer(std::string_view name, SimulatedAnswer answer);
    // Puts a disorder on one network, or on every network with "all"; false for an unknown name.
    bool setDisorder(std::string_view name, SimulatedDisorder disorder);
    // The script driver's "ads NAME ready|empty|fail" (also "settings", back to the settings),
    // each of which also ends a disorder, and "ads NAME timeout|twice|late", which sets one and
    // keeps the answer. False, with a one-line reason in *error when given,
    // for an unknown name or word.
    bool applyOverride(std::string_view name, std::string_view answer,
                       std::string* error = nullptr);
    // The script driver's "reward NAME finished|skipped|failed": how the next rewarded video of
    // that network ends. False, with a one-line reason in *error when given, for an unknown
    // ending or a name that is not a network with rewarded videos.
    bool applyRewardedEnding(std::string_view name, std::string_view ending,
                             std::string* error = nullptr);

  private:
    // Puts a network under a name for the overrides (a further network is one more line).
    void add(std::string name, SimulatedNetwork& network);

    Runtime& rt;
    AdEvents adEvents;
    std::shared_ptr<AdSimulator> sim;
    std::unique_ptr<SimulatedAdMob> admobNetwork;
    std::unique_ptr<SimulatedChartboost> chartboostNetwork;
    std::unique_ptr<SimulatedVideoAds> videoAdsNetwork;
    std::unique_ptr<SimulatedAudience> audienceNetwork;
    std::vector<std::pair<std::string, SimulatedNetwork*>> named;
};

} // namespace rr
