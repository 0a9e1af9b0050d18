/*
 * Eases the camera's field of view each late frame towards a value that widens with the car's
 * speed, forwards or backwards, up to a limit.
 */
#include "platform/vehicle/RaceCamera.h"

#include "platform/render/Camera.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace rr {

float RaceCamera::fieldOfViewAt(float kmh) const {
    const float share = fullSpeed > 0.0f ? std::clamp(std::abs(kmh) / fullSpeed, 0.0f, 1.0f) : 0.0f;
    return baseFieldOfView + extraAtSpeed * share;
}

void RaceCamera::onStart() {
    if (Camera* camera = object().get<Camera>())
        camera->fieldOfView = baseFieldOfView;
}

void RaceCamera::onLateFrame() {
    Camera* camera = object().get<Camera>();
    if (!camera)
        return;
    const VehicleController* car = nullptr;
    if (SceneObject* chosen = target.get())
        car = chosen->get<VehicleController>();
    else
        car = VehicleController::findPlayer(runtime());
    const float wanted = fieldOfViewAt(car ? car->speed() : 0.0f);
    const float dt = runtime().clock().deltaTime();
    // The exponential keeps the easing independent of frame rate: at rate 3, one 0.1 s frame
    // closes about 26% of the gap, and so do two of 0.05 s.
    camera->fieldOfView += (wanted - camera->fieldOfView) * (1.0f - std::exp(-rate * dt));
}

} // namespace rr
