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
    float turnInTime = 0.2f;         // s from the middle to full key lock at a standstill
    float turnInTimeAtSpeed = 0.55f; // s at fastSpeed and above
    float centreTime = 0.12f;        // s from full lock back to the middle, let go
    float slowSpeed = 30.0f;         // km/h: up to here a held key asks for full lock
    float fastSpeed = 100.0f;        // km/h
    float lockAtSpeed = 0.5f;        // the share of full lock a held key asks for at fastSpeed

    // The keys' wish with Left and Right turned into a shaped stick, for the player's car.
    DeviceDriving::Wish shape(Runtime& runtime, const DeviceDriving::Wish& wish, float seconds);
    // One step of the shaping: `direction` -1 (Left), 0 (none or both) or 1 (Right) held for
    // `seconds` at `kmh`; returns the turn, -1 .. 1.
    float follow(int direction, float kmh, float seconds);
    float turn() const { return now; }
    // The share of full lock a held key asks for at this speed.
    float lockAt(float kmh) const;

  private:
    float now = 0.0f;
};

} // namespace rr
