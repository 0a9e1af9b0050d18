#pragma once

#include "platform/input/DeviceDriving.h"

namespace rr {

class Runtime;

// Steering for the digital Left and Right of the keyboard and the d-pad, as desktop racers
// shape it: a held key turns in over a moment rather than snapping to full lock, turns in
// more slowly and less far the faster the car goes, and a key let go steers back to the
// middle by itself, faster than it turned in. The shaped turn reaches the car the way a
// controller's stick does, so a tap is a small correction and a held key a full bend.
//
// Only while the arrows steer (neither tilt nor the on-screen wheel is chosen: those turn the
// keys gradually themselves) and while no stick is pushed; a stick passes through unchanged.
class KeySteering {
  public:
    float turnInTime = 0.2f;        // s from the middle to full key lock at a standstill
    float turnInTimeAtSpeed = 0.8f; // s at fastSpeed and above
    float centreTime = 0.12f;       // s from full lock back to the middle, let go
    float fastSpeed = 100.0f;       // km/h
    // The sideways pull (m/s/s) a held key asks of the tyres once the car is quick: the key
    // lock narrows with speed to the wheel angle that pulls this much, so a held key takes a
    // bend rather than spinning the car. It never narrows below leastLock of the car's own.
    float keyGrip = 7.0f;
    float leastLock = 0.1f;

    // The keys' wish with Left and Right turned into a shaped stick, for the player's car.
    DeviceDriving::Wish shape(Runtime& runtime, const DeviceDriving::Wish& wish, float seconds);
    // One step of the shaping: `direction` -1 (Left), 0 (none or both) or 1 (Right) held for
    // `seconds` at `kmh`, with a key lock of `lock` (0..1); returns the turn, -1 .. 1.
    float follow(int direction, float lock, float kmh, float seconds);
    float turn() const { return now; }
    // The share of a car's steer limit that a held key asks for, at `kmh`: the car's wheelbase
    // (m) and its steer limit at that speed (degrees) set it.
    float lockAt(float kmh, float wheelbase, float steerLimit) const;

  private:
    float now = 0.0f;
};

} // namespace rr
