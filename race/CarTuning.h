#pragma once

#include "upgrades/UpgradeAttribute.h"

#include <set>
#include <string>
#include <string_view>

namespace rr {

class KeyValueStore;
class VehicleController;

// What a car's vehicle controller is given from the store: top speed ("speed"), engine torque
// ("accel"), maximum steer angle ("steering") and the top speed while the nitro is held
// ("Nitro"). Each is held to what the upgrade tables can give that car, from its first-run value
// to its last step, because a damaged or edited store can hold anything: a top speed of -100
// leaves the car unable to move, a NaN steer angle reaches the physics. Every value a real store
// holds is in range and passes unchanged; one outside is logged once per key in `warned`, the
// run's memory of keys already logged (GameSession::tuningWarned).
class CarTuning {
  public:
    using Warned = std::set<std::string, std::less<>>;

    struct Range {
        float low = 0.0f;
        float high = 0.0f;
    };

    float topSpeed = 0.0f;
    float engineTorque = 0.0f;
    float maxSteerAngle = 0.0f;
    float nitroSpeed = 0.0f;

    // The four values of car, as the race hands them to the car.
    static CarTuning read(const KeyValueStore& store, int car, Warned& warned);

    // Gives the car its top speed, maximum steer angle and engine torque.
    void applyTo(VehicleController& drive) const;

    // From the lowest to the highest value the tables give car in attribute: its first-run
    // value and its four steps. A car outside the tables gets the range of all cars together.
    static Range range(UpgradeAttribute attribute, int car);

    // stored, held to range; a NaN becomes the car's first-run value. key names it in the log.
    static float held(std::string_view key, float stored, UpgradeAttribute attribute, int car,
                      Warned& warned);
};

} // namespace rr
