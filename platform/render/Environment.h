#pragma once

#include "platform/render/Sky.h"
#include "platform/runtime/Component.h"

#include <glm/glm.hpp>

namespace rr {

// A scene's look: its sky, ambient light and fog. One per scene; the renderer uses the first
// active one it finds.
class Environment : public Component {
  public:
    Sky sky;
    glm::vec3 ambient{0.35f, 0.38f, 0.45f};
    bool fog = true;
    float fogStart = 80.0f;
    float fogEnd = 400.0f; // fog blends into the sky's horizon colour
};

} // namespace rr
