/*
 * Writes the player car's speed to the label each frame, as the full length of its velocity in
 * km/h, falling included.
 */
#include "race/Speedometer.h"

#include "platform/physics/RigidBody.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/vehicle/VehicleController.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
constexpr float kmhPerMs = 3.6f;
}

std::string Speedometer::text(float kmh) {
    // NaN and infinity read 0, and the cap comes before rounding, so lround gets a value in range:
    // -72.4 gives "72 km/h".
    const float shown = std::isfinite(kmh) ? std::min(std::abs(kmh), 9999.0f) : 0.0f;
    return std::to_string(static_cast<int>(std::lround(shown))) + " km/h";
}

void Speedometer::onFrame() {
    Label* label = object().get<Label>();
    const VehicleController* car = VehicleController::findPlayer(runtime());
    if (!label || !car)
        return;
    const RigidBody* body = car->body();
    const float kmh = body && body->inWorld() ? glm::length(body->velocity()) * kmhPerMs : 0.0f;
    label->text = text(kmh);
}

} // namespace rr
