#pragma once

namespace rr {

// The pitch at which the engine loop plays for a car's speed: idle at a standstill, rising
// with speed and levelling off near the top, as a car with an automatic gearbox sounds.
class EnginePitch {
  public:
    // Speed in km/h, either direction; anything not a number reads as a standstill.
    static float forSpeed(float kilometresPerHour);
};

} // namespace rr
