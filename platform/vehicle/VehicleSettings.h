#pragma once

namespace rr {

class Runtime;

// The vehicle package's settings: how the player's on-screen controls steer. They belong to
// the runtime, not to a scene, so a restarted race keeps the choice it was given last.
// With neither switch on, the left and right arrows steer.
struct VehicleSettings {
    bool steerByTilt = false;  // the device's tilt steers
    bool steerByWheel = false; // the on-screen steering wheel steers

    // The settings of this runtime: its provided service, or one made on first use and owned
    // by the runtime from then on.
    static VehicleSettings& of(Runtime& runtime);
};

} // namespace rr
