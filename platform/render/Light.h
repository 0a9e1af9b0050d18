#pragma once

#include "platform/runtime/Component.h"

#include <glm/glm.hpp>

namespace rr {

// A directional light shining along its object's forward (+z).
class Light : public Component {
  public:
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
};

} // namespace rr
