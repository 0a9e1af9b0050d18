#pragma once

#include "platform/ads/AdKind.h"
#include "platform/ads/AdSimulator.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rr {

// The settings of one simulated network (data/config.json, "simulatedNetworks").
struct SimulatedNetworkSettings {
    double fill = 1.0;        // probability (0..1) that a load or cache comes back with an ad
    double loadSeconds = 1.0; // real seconds a load or cache takes
    double failureRate = 0.0; // probability (0..1) that a load fails outright with an error
    double adSeconds = 5.0;   // real seconds a full-screen ad stays up unless closed
};

// The answer the script driver can force on a network ("ads NAME ready|empty|fail"):
// Settings follows the settings; Ready always fills and never fails; Empty never fills; Fail
// makes every load fail. While Empty or Fail, ads loaded earlier are held back (they read as
// not loaded) so that nothing is shown; they count again once the answer changes back.
enum class SimulatedAnswer { Settings, Ready, Empty, Fail };
std::optional<SimulatedAnswer> parseSimulatedAnswer(std::string_view text); // "ready", ...
std::string_view simulatedAnswerText(SimulatedAnswer answer);

// How a script wants the next rewarded video of a network to end ("reward NAME finished|...").
// Finished and Skipped show the video as usual and report that ending however it leaves the
// screen; Failed shows nothing and reports a failure in the vendor's own way.
enum class RewardedEnding { Finished, Skipped, Failed };
std::optional<RewardedEnding> parseRewardedEnding(std::string_view text); // "finished", ...
std::string_view rewardedEndingText(RewardedEnding ending);

// How a network misbehaves ("ads NAME timeout|twice|late"), whatever it answers: None tells
// the game everything once, when it happens; Timeout never answers a load (nor a cache); Twice
// tells every callback to the game twice in a row; Late tells every callback lateSeconds after
// it happened, by when the scene that asked may be gone. Its own state moves on at once: a
// network that tells late has its ad loaded or closed already.
enum class SimulatedDisorder { None, Timeout, Twice, Late };
std::optional<SimulatedDisorder> parseSimulatedDisorder(std::string_view text); // "timeout", ...
std::string_view simulatedDisorderText(SimulatedDisorder disorder);

// How a load came back.
enum class LoadOutcome { Filled, NoFill, Failed };

// A weak handle to a simulated network, for the ad objects and scheduled actions it hands out,
// which may outlive it.
template <class T> class NetworkRef {
  public:
    NetworkRef() = default;
    NetworkRef(T* network, std::weak_ptr<const int> life) : ptr(network), life(std::move(life)) {}
    T* get() const { return life.expired() ? nullptr : ptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    T* ptr = nullptr;
    std::weak_ptr<const int> life;
};

// What every simulated network has: its name, settings and forced answer, loads that take
// real time and come back by the seeded runtime random, and full-screen ads on the shared
// simulator. The vendor-specific networks derive from it and from their SDK interface.
class SimulatedNetwork {
  public:
    SimulatedNetwork(std::shared_ptr<AdSimulator> simulator, std::string displayName,
                     SimulatedNetworkSettings settings);
    virtual ~SimulatedNetwork() = default;
    SimulatedNetwork(const SimulatedNetwork&) = delete;
    SimulatedNetwork& operator=(const SimulatedNetwork&) = delete;

    const std::string& displayName() const { return name; }
    const SimulatedNetworkSettings& settings() const { return config; }
    void setSettings(const SimulatedNetworkSettings& value) { config = value; }
    SimulatedAnswer answer() const { return forced; }
    void setAnswer(SimulatedAnswer value);
    bool withholding() const;
    // Real seconds by which a Late network tells its callbacks.
    static constexpr double lateSeconds = 3.0;
    SimulatedDisorder disorder() const { return misbehaviour; }
    void setDisorder(SimulatedDisorder value);

    AdSimulator& simulator() const { return *sim; }
    std::size_t loadsStarted() const { return loads; }

    // Whether this network shows rewarded videos at all.
    virtual bool showsRewardedVideos() const { return false; }
    // The next rewarded video this network shows ends so; the one after it is normal again.
    void scriptNextRewarded(RewardedEnding ending) { nextRewarded = ending; }
    std::optional<RewardedEnding> scriptedRewarded() const { return nextRewarded; }

  protected:
    // How a load that ends now comes back. Draws from the runtime's seeded random only when
    // the settings leave a real choice (a fill or failure rate strictly between 0 and 1).
    LoadOutcome rollLoad();
    // Runs done(outcome) after the load time; the outcome is decided when the load ends, so an
    // answer forced meanwhile applies to it. Not called when this network is gone by then, nor
    // ever while it times out.
    void startLoad(std::function<void(LoadOutcome)> done);
    // Tells the game one callback, as the disorder has it: now, twice now, or late. A late one is
    // dropped if this network is gone by then; the callback guards whatever else it reaches.
    void deliver(std::function<void()> tell);
    // Shows "<name> <kind>" full screen for the ad length.
    void showFullScreen(AdKind kind, std::function<void()> opened,
                        std::function<void(AdOutcome)> closed);
    // Shows a rewarded video full screen, ending as a script asked (which uses the request up).
    // False, showing nothing, when the script made it fail: the caller then tells the failure
    // as its vendor does.
    bool showRewardedFullScreen(std::function<void()> opened,
                                std::function<void(AdOutcome)> closed);
    template <class T> NetworkRef<T> weakSelf(T* self) const { return NetworkRef<T>(self, life); }
    // A forced answer has changed (a network that keeps its ads loaded by itself reloads).
    virtual void answerChanged() {}

  private:
    std::shared_ptr<AdSimulator> sim;
    std::string name;
    SimulatedNetworkSettings config;
    SimulatedAnswer forced = SimulatedAnswer::Settings;
    SimulatedDisorder misbehaviour = SimulatedDisorder::None;
    std::optional<RewardedEnding> nextRewarded;
    std::size_t loads = 0;
    std::shared_ptr<const int> life = std::make_shared<const int>(0);
};

} // namespace rr
