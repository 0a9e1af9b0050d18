/*
 * Turns a car's motion into one slide value: gripOf takes the speeds from the body and pose, of
 * scales each cause to 0..1 and returns the strongest.
 */
#include "race/TyreSlide.h"

#include "platform/physics/RigidBody.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Transform.h"
#include "platform/vehicle/VehicleController.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
constexpr float kmhPerMs = 3.6f;

// Linear from 0 at `from` to 1 at `full`, which must differ: 5.25 m/s sideways between 2.5 and 8
// gives 0.5.
float share(float value, float from, float full) {
    return std::clamp((value - from) / (full - from), 0.0f, 1.0f);
}
} // namespace

TyreSlide::Grip TyreSlide::gripOf(const VehicleController& car) {
    const RigidBody* body = car.body();
    if (!body)
        return {};
    const glm::vec3 velocity = body->velocity();
    const Transform& pose = car.object().transform();
    Grip grip;
    grip.sideways = std::fabs(glm::dot(velocity, pose.right()));
    // Yaw rate times speed is the sideways acceleration: 0.5 rad/s at 20 m/s gives 10 m/s^2, a
    // turning share of 0.8.
    grip.cornering =
        std::fabs(glm::dot(body->angularVelocity(), pose.up())) * glm::length(velocity);
    grip.kmh = glm::length(velocity) * kmhPerMs;
    return grip;
}

float TyreSlide::of(const VehicleController& car, const Grip& grip) {
    if (car.wheelsOnGround() < 2)
        return 0.0f;
    const float sliding = share(grip.sideways, slideFrom, slideFull);
    const float turning = share(grip.cornering, corneringFrom, corneringFull);
    // Braking hard at speed locks the tyres for a moment.
    const bool braking = !car.reversing() && car.input.brake >= 0.5f;
    // At 45 km/h the share is 0.5, so the skid is 0.35.
    const float skid = braking ? skidLevel * share(grip.kmh, 30.0f, 60.0f) : 0.0f;
    return std::max({sliding, turning, skid});
}

} // namespace rr
