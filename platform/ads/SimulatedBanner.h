#pragma once

#include "platform/ads/HouseAdArt.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Widget.h"

#include <memory>
#include <string>

namespace rr {

class AdSimulator;
class SceneObject;

// The on-screen strip of a loaded simulated banner: an object in the overlay layer, drawn
// above every scene, hidden while the banner is hidden or a full-screen ad covers the screen.
// Removed when this goes. Reused by every simulated network that has banners.
//
// It draws one of the game's promotions, the next in turn every `turnSeconds` of the networks'
// real time while it lives, with the network's name (`title`) small in its top right corner.
class SimulatedBanner : public std::enable_shared_from_this<SimulatedBanner> {
  public:
    static constexpr double turnSeconds = 30.0;

    static std::shared_ptr<SimulatedBanner> create(const std::shared_ptr<AdSimulator>& simulator,
                                                   const std::string& title, UiRect rect);
    ~SimulatedBanner();
    SimulatedBanner(const SimulatedBanner&) = delete;
    SimulatedBanner& operator=(const SimulatedBanner&) = delete;

    void setVisible(bool on);
    bool visible() const { return wanted; }
    // Drawn now: visible and not covered.
    bool onScreen() const;
    SceneObject* object() const { return strip.get(); }
    void refresh();

  private:
    SimulatedBanner() = default;
    // Shows the next promotion and books the turn after it.
    void nextTurn();

    std::weak_ptr<AdSimulator> simulator;
    Ref<SceneObject> strip;
    HouseAdArt::Parts art;
    bool wanted = true;
};

} // namespace rr
