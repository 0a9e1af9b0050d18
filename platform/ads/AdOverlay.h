#pragma once

#include "platform/ads/AdSimulator.h"
#include "platform/runtime/Script.h"

#include <functional>
#include <memory>

namespace rr {

class Label;

// The script of a full-screen ad overlay, as a phone's ad screen: it suspends the game while
// it is open and counts down in real time on the overlay delta. The countdown's end closes it
// by itself (so a headless run never waits on a player); the "AdClose" button closes it
// earlier. Either way it tells the network once and removes its object.
class AdOverlay : public Script {
  public:
    AdOverlay(std::weak_ptr<AdSimulator> simulator, double seconds,
              std::function<void(AdOutcome)> closed);

    // The "AdClose" button: closes the ad before its end.
    void close();
    double secondsLeft() const { return left; }
    bool ended() const { return done; }

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

  private:
    friend class AdSimulator;
    void end(AdOutcome outcome);
    void showCountdown();

    std::weak_ptr<AdSimulator> simulator;
    double left;
    std::function<void(AdOutcome)> closed;
    Ref<Label> countdown;
    bool done = false;
};

} // namespace rr
