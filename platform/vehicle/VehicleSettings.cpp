#include "platform/vehicle/VehicleSettings.h"

#include "platform/runtime/Runtime.h"

#include <memory>

namespace rr {

VehicleSettings& VehicleSettings::of(Runtime& runtime) {
    if (VehicleSettings* provided = runtime.service<VehicleSettings>())
        return *provided;
    // The runtime keeps its hooks until it is gone; one that holds the settings makes the
    // runtime their owner without a global.
    auto settings = std::make_shared<VehicleSettings>();
    runtime.provide<VehicleSettings>(settings.get());
    runtime.onBeforeSceneLoad([settings] {});
    return *settings;
}

} // namespace rr
