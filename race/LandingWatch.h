#pragma once

#include <optional>

namespace rr {

class VehicleController;

// Watches a car come down from a jump: it counts the time with no wheel on the ground and the
// fastest fall on the way, and reports a landing when a wheel touches again after long enough
// in the air. The landing thump and the landing's dust and camera shake share it, so a jump
// lands once for all of them.
class LandingWatch {
  public:
    // Time off the ground before a touch-down counts as a landing.
    static constexpr float jumpSeconds = 0.25f;

    struct Landing {
        float fallSpeed = 0.0f; // m/s downwards at the fastest of the fall
        float airborne = 0.0f;  // seconds off the ground
    };

    // One frame of the car; a landing on the frame a wheel touches down after a jump.
    std::optional<Landing> update(const VehicleController& car, float seconds);
    // Starts over (no car, a respawn).
    void reset();
    float airborne() const { return air; }

  private:
    float air = 0.0f;
    float fall = 0.0f;
};

} // namespace rr
