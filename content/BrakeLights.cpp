/*
 * Each late frame turns the clamped pedals and the controller's state into one of two lamp
 * colours.
 */
#include "content/BrakeLights.h"

#include "platform/render/Material.h"
#include "platform/runtime/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

namespace rr {

BrakeLights::BrakeLights(std::shared_ptr<Material> lamps) : lamps(std::move(lamps)) {}

void BrakeLights::onLateFrame() {
    const VehicleController* drive = object().get<VehicleController>();
    // Without a controller or a material, lit() keeps its last answer.
    if (!drive || !lamps)
        return;
    const VehicleInput in = drive->input.clamped();
    const float pedal = drive->reversing() ? in.throttle : in.brake;
    // A pedal at exactly 0.05 leaves them dim.
    on = !drive->enabled() || pedal > pressed;
    lamps->color = on ? bright : dim;
}

} // namespace rr
