/*
 * Turns a camera towards its target or the player's car without moving it. onEnable() clears
 * aimed, so the first late frame that has a car looks straight at it, and later frames ease.
 */
#include "platform/vehicle/FinishCamera.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace rr {

SceneObject* FinishCamera::car() const {
    if (SceneObject* chosen = target.get())
        return chosen;
    VehicleController* player = VehicleController::findPlayer(runtime());
    return player ? &player->object() : nullptr;
}

void FinishCamera::onEnable() {
    // Placed anew each time it comes on: the first frame looks straight at the car.
    aimed = false;
}

void FinishCamera::turnTowards(const SceneObject& car, float share) {
    Transform& t = object().transform();
    const glm::vec3 sky{0.0f, 1.0f, 0.0f};
    const glm::vec3 toCar = car.transform().position() + sky * lookHeight - t.position();
    // Too close to have a direction: normalizing would divide by almost zero, so the rotation
    // stays.
    if (glm::length(toCar) < 1e-3f)
        return;
    const glm::quat wanted = glm::quatLookAtLH(glm::normalize(toCar), sky);
    t.setRotation(glm::slerp(t.rotation(), wanted, share));
}

void FinishCamera::onLateFrame() {
    const SceneObject* followed = car();
    if (!followed)
        return;
    const float dt = runtime().clock().deltaTime();
    // At rate 6 and 1/60 s the share is about 0.095; the exponential keeps the easing alike at
    // different frame rates.
    turnTowards(*followed, aimed ? 1.0f - std::exp(-turnRate * dt) : 1.0f);
    aimed = true;
}

} // namespace rr
