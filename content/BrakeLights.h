#pragma once

#include "platform/runtime/Component.h"

#include <glm/glm.hpp>

#include <memory>

namespace rr {

class Material;

// A drivable car's tail lamps: dim red while it rolls or drives, bright while its brakes hold
// (the brake pedal going forward, the throttle in reverse, or the controller holding the car
// still). Sits on the car's object beside its VehicleController and changes only the colour
// of the car's own tail-lamp material, once a frame after the cars have moved.
class BrakeLights : public Component {
  public:
    static constexpr glm::vec4 dim{0.55f, 0.03f, 0.03f, 1.0f};
    static constexpr glm::vec4 bright{1.0f, 0.16f, 0.12f, 1.0f};
    // A pedal pressed further than this lights them.
    static constexpr float pressed = 0.05f;

    explicit BrakeLights(std::shared_ptr<Material> lamps);

    bool lit() const { return on; }
    void onLateFrame() override;

  private:
    std::shared_ptr<Material> lamps;
    bool on = false;
};

} // namespace rr
