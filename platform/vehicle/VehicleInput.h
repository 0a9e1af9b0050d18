#pragma once

namespace rr {

// What a car is asked to do this moment: one record per car, written by whoever drives it
// (the player's controls, the autopilot or a script) and read by its VehicleController at
// every physics tick, so that all of them drive the same code.
struct VehicleInput {
    float throttle = 0.0f; // 0..1
    float brake = 0.0f;    // 0..1; held at a standstill it drives backwards
    float steer = 0.0f;    // -1 full left .. 1 full right
    bool boost = false;    // the nitro control is held (the game's nitro acts on it)

    // The same record with every value inside its range; a value that is not a number reads 0.
    VehicleInput clamped() const;
};

} // namespace rr
