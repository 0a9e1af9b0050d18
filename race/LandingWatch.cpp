/*
 * Adds up airtime and peak fall speed frame by frame, then judges the jump at touch-down.
 */
#include "race/LandingWatch.h"

#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>

namespace rr {

std::optional<LandingWatch::Landing> LandingWatch::update(const VehicleController& car,
                                                          float seconds) {
    const RigidBody* body = car.body();
    if (car.wheelsOnGround() == 0) {
        air += seconds;
        // Starting from 0, so rising never counts: a vertical velocity of -6 gives 6.
        fall = std::max(fall, body ? -body->velocity().y : 0.0f);
        return std::nullopt;
    }
    std::optional<Landing> landed;
    if (air >= jumpSeconds)
        landed = Landing{fall, air};
    reset();
    return landed;
}

void LandingWatch::reset() {
    air = 0.0f;
    fall = 0.0f;
}

} // namespace rr
