#pragma once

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
class SimulatedBanner {
  public:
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
    std::weak_ptr<AdSimulator> simulator;
    Ref<SceneObject> strip;
    bool wanted = true;
};

} // namespace rr
