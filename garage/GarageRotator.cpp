/*
 * Adds speed degrees of yaw at each onFrame call.
 */
#include "garage/GarageRotator.h"

#include "platform/runtime/SceneObject.h"

namespace rr {

void GarageRotator::onFrame() {
    object().transform().rotate({0.0f, speed, 0.0f});
}

} // namespace rr
