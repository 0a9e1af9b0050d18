#pragma once

#include "platform/runtime/Script.h"

#include <glm/glm.hpp>

namespace rr {

// A marker for whoever lays out a scene: a yellow sphere of radius 1 at its object's position,
// for an editing view to draw. The running game has no such view; kept for the scenes that
// place it.
class DrawGizmosScript : public Script {
  public:
    static constexpr float markerRadius = 1.0f;
    static constexpr glm::vec4 markerColor{1.0f, 0.92f, 0.016f, 1.0f};
};

} // namespace rr
