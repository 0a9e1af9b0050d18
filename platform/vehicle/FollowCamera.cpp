/*
 * Holds a camera behind a car by easing two things, the heading it looks along and its offset from
 * the car. Each late frame follow() picks the car, the heading turns towards the car's nose,
 * place() derives the ideal position from that heading, and the offset moves towards it. When the
 * car changes, its setup values are taken over and snap() skips the easing.
 */
#include "platform/vehicle/FollowCamera.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <numbers>

namespace rr {

namespace {
const glm::vec3 sky{0.0f, 1.0f, 0.0f};

// The car's nose direction in the ground plane, as an angle about the vertical.
float noseHeading(const SceneObject& car, float otherwise) {
    const glm::vec3 nose = car.transform().forward();
    // A nose pointing almost straight up or down has no usable heading, so the caller's fallback
    // is returned.
    if (nose.x * nose.x + nose.z * nose.z < 1e-4f)
        return otherwise;
    return std::atan2(nose.x, nose.z);
}

float wrapAngle(float radians) {
    return std::remainder(radians, 2.0f * std::numbers::pi_v<float>);
}
} // namespace

SceneObject* FollowCamera::follow() {
    SceneObject* car = target.get();
    if (!car) {
        VehicleController* player = VehicleController::findPlayer(runtime());
        car = player ? &player->object() : nullptr;
    }
    // Runs only when the car changes, so a distance set from outside is not reset each frame.
    // followed must be set before snap(), which reads it.
    if (car && car != followed.get()) {
        followed = car;
        if (const auto* controller = car->get<VehicleController>()) {
            distance = controller->setup.cameraDistance;
            height = controller->setup.cameraHeight;
        }
        heading = noseHeading(*car, 0.0f);
        snap();
    }
    return car;
}

glm::vec3 FollowCamera::place(const SceneObject& car) const {
    // Heading 0 is a nose along +z: with distance 6 and height 2.2 the camera sits at (0, 2.2, -6)
    // from the car.
    const glm::vec3 behind{std::sin(heading), 0.0f, std::cos(heading)};
    return car.transform().position() - behind * distance + sky * height;
}

void FollowCamera::look(const SceneObject& car) {
    Transform& t = object().transform();
    const glm::vec3 toCar = car.transform().position() + sky * lookHeight - t.position();
    if (glm::length(toCar) > 1e-3f)
        t.setRotation(glm::quatLookAtLH(glm::normalize(toCar), sky));
}

void FollowCamera::snap() {
    SceneObject* car = followed.get();
    if (!car)
        return;
    offset = place(*car) - car->transform().position();
    object().transform().setPosition(car->transform().position() + offset);
    look(*car);
}

void FollowCamera::onLateFrame() {
    SceneObject* car = follow();
    if (!car)
        return;
    const float dt = runtime().clock().deltaTime();
    // Wrapping takes the short way round: a swing of 350 degrees becomes -10.
    const float swing = wrapAngle(noseHeading(*car, heading) - heading);
    heading = wrapAngle(heading + swing * (1.0f - std::exp(-turnRate * dt)));
    // The camera rides along with the car and eases only its place relative to it, so it
    // keeps its distance at any speed and smooths the swings, jumps and distance changes.
    const glm::vec3 carAt = car->transform().position();
    offset += (place(*car) - carAt - offset) * (1.0f - std::exp(-followRate * dt));
    object().transform().setPosition(carAt + offset);
    look(*car);
}

} // namespace rr
