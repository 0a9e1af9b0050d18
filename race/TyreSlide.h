#pragma once

namespace rr {

class VehicleController;

// How hard a car's tyres slide, 0 (gripping) to 1: sideways sliding, hard cornering, or a
// hard stop at speed that locks them. The tyre squeal, the tyre smoke and the skid marks all
// follow this one measure, so what is heard and what is seen agree.
class TyreSlide {
  public:
    // The tyres slide when the car moves sideways (m/s), when it corners hard (sideways
    // acceleration, m/s^2; the game's grip holds up to about 12) and when it brakes hard at
    // speed; from the first value on, fully at the second.
    static constexpr float slideFrom = 2.5f;
    static constexpr float slideFull = 8.0f;
    static constexpr float corneringFrom = 6.0f;
    static constexpr float corneringFull = 11.0f;
    // A braking skid is shorter and lower than a slide.
    static constexpr float skidLevel = 0.7f;

    struct Grip {
        float sideways = 0.0f;  // m/s across the car's nose
        float cornering = 0.0f; // m/s^2 towards the bend
        float kmh = 0.0f;
    };

    // The car's motion as the measure reads it; all zero without a body.
    static Grip gripOf(const VehicleController& car);
    // The slide, 0..1; none with fewer than two wheels on the road.
    static float of(const VehicleController& car, const Grip& grip);
    static float of(const VehicleController& car) { return of(car, gripOf(car)); }
};

} // namespace rr
