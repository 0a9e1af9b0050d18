#pragma once

#include "platform/runtime/Component.h"

namespace rr {

// A view into the scene from its object's transform, looking along the object's forward (+z).
// Enabled cameras draw in order of depth; a viewport smaller than the screen is a picture in
// picture (the rear-view mirror).
class Camera : public Component {
  public:
    struct Viewport {
        float x = 0.0f; // fractions of the screen, top-left origin
        float y = 0.0f;
        float width = 1.0f;
        float height = 1.0f;
    };

    // How it projects: its field of view and clipping planes.
    struct Lens {
        float fieldOfView = 60.0f; // vertical, degrees
        float nearPlane = 0.3f;
        float farPlane = 1000.0f;
    };

    float fieldOfView = 60.0f; // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    int depth = 0;
    Viewport viewport;

    Lens lens() const { return {fieldOfView, nearPlane, farPlane}; }
};

} // namespace rr
