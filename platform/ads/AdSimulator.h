#pragma once

#include "platform/ads/HouseAds.h"
#include "platform/runtime/Ref.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rr {

class AdOverlay;
class Runtime;
class SceneObject;
class SimulatedBanner;

// How a full-screen ad left the screen: its countdown ran out, or the player closed it first.
enum class AdOutcome { Finished, Closed };

// The phone that the simulated ad networks run on: their own real-time clock, the actions
// they have scheduled on it (loads finishing, events to tell), and the screen that their
// full-screen ads and banners appear on. Shared by every simulated network of a run.
//
// Time: an ad network loads over the network whatever the game does, so its clock is real
// time. It runs on the runtime's overlay delta, which passes while the game is paused (time
// scale 0) and while an ad has suspended it. It ticks in the overlay layer's frame, so what it
// tells the game lands inside a frame, before that frame's destroys, scene load and commit.
//
// Lifetime: lives in a shared_ptr (create()); the runtime's objects reach it through weak
// handles only. It should go before the runtime; if it outlives it, it leaves the runtime alone
// from the moment the runtime starts closing.
class AdSimulator : public std::enable_shared_from_this<AdSimulator> {
  public:
    struct FullScreenAd {
        std::string title; // "AdMob interstitial", "Chartboost rewarded video"
        double seconds = 5.0;
        std::function<void()> opened;          // told on the tick after it appears
        std::function<void(AdOutcome)> closed; // told as it leaves the screen
    };

    static std::shared_ptr<AdSimulator> create(Runtime& runtime);
    ~AdSimulator();
    AdSimulator(const AdSimulator&) = delete;
    AdSimulator& operator=(const AdSimulator&) = delete;

    Runtime& runtime() const { return rt; }
    // False once the runtime has begun closing (its overlay layer is being torn down): from
    // then on nothing touches it.
    bool runtimeAvailable() const { return !runtimeClosed; }
    // Told by the clock object as the runtime tears it down.
    void runtimeClosing() { runtimeClosed = true; }
    // Real seconds since the simulator started.
    double now() const { return clockSeconds; }

    // Runs action after `seconds` of real time, on a tick (never inside this call). Actions
    // due on one tick run in the order in which they were scheduled; one scheduled during a
    // tick waits for the next. Actions guard their own targets.
    void after(double seconds, std::function<void()> action);
    void post(std::function<void()> action) { after(0.0, std::move(action)); }
    std::size_t pendingActions() const { return actions.size(); }

    // Opens a full-screen ad overlay now, or after the ads already waiting when one is on
    // screen (a phone shows one at a time). While it is open the game is suspended.
    void showFullScreen(FullScreenAd ad);
    bool adOnScreen() const;
    std::size_t adsWaiting() const { return waiting.size(); }
    // The overlay on screen, for tests and the windowed front end; null when none.
    AdOverlay* overlay() const { return current.get(); }

    // What the ads of every network promote, picked in turn.
    HouseAds& houseAds() { return promotions; }

    // Banners hide while a full-screen ad covers the screen.
    void addBanner(const std::shared_ptr<SimulatedBanner>& banner);

    // One step of the clock; the overlay clock object calls it every frame.
    void tick(float realSeconds);

  private:
    friend class AdOverlay;
    explicit AdSimulator(Runtime& runtime);
    void open(FullScreenAd ad);
    void overlayEnded(const AdOverlay& overlay);
    void refreshBanners();

    struct Action {
        double due;
        std::uint64_t order;
        std::function<void()> run;
    };

    Runtime& rt;
    bool runtimeClosed = false;
    double clockSeconds = 0.0;
    std::uint64_t nextOrder = 0;
    std::vector<Action> actions;
    std::deque<FullScreenAd> waiting;
    Ref<AdOverlay> current;
    Ref<SceneObject> clockObject;
    std::vector<std::weak_ptr<SimulatedBanner>> banners;
    HouseAds promotions;
};

} // namespace rr
