#pragma once

#include "platform/runtime/Component.h"

#include <string>

namespace rr {

class VehicleControls;

// The object that holds the on-screen driving controls. It carries the canvas tag (a setting
// of the deployment) by which the race intro finds it to hide the controls and show them
// again; hiding the canvas lets go of every pad.
class ControlsCanvas : public Component {
  public:
    explicit ControlsCanvas(std::string tag = {}) : canvasTag(std::move(tag)) {}

    std::string canvasTag; // given to the object when the canvas is created

    // The controls on the canvas or below it, shown or not.
    VehicleControls* controls() const;

    void onCreate() override;
};

} // namespace rr
