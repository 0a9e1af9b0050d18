/*
 * Puts canvasTag on the object at creation unless it is empty, and searches for the controls anew
 * on each call.
 */
#include "platform/vehicle/ControlsCanvas.h"

#include "platform/runtime/SceneObject.h"
#include "platform/vehicle/VehicleControls.h"

namespace rr {

VehicleControls* ControlsCanvas::controls() const {
    return object().getInChildren<VehicleControls>(true);
}

void ControlsCanvas::onCreate() {
    if (!canvasTag.empty())
        object().setTag(canvasTag);
}

} // namespace rr
