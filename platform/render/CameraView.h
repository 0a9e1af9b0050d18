#pragma once

#include "platform/render/Camera.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rr {

// The matrices a camera draws with. The game's content is laid out with +y up and +x to the
// right of a viewer looking along +z (cars drive along +z, "right" is +x), so the view keeps
// that picture: looking along the camera's forward, its +x is on the right of the screen. GL's
// view space looks down -z, so the view flips z, which mirrors the triangles' winding: the
// faces that front the camera arrive clockwise on screen.
class CameraView {
  public:
    // A rectangle in pixels, GL's way: origin at the bottom left.
    struct PixelRect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // World to view space for a camera at `position` turned by `rotation` (scale is ignored).
    static glm::mat4 view(const glm::vec3& position, const glm::quat& rotation);
    // Perspective for the camera's field of view and planes; nonsense values (a zero field of
    // view, a far plane in front of the near one) are brought back to something drawable.
    static glm::mat4 projection(const Camera::Lens& lens, float aspect, float farLimit);
    static glm::mat4 projection(const Camera& camera, float aspect, float farLimit) {
        return projection(camera.lens(), aspect, farLimit);
    }
    // The camera's viewport (fractions, top-left origin) in a frame of the given pixel size.
    static PixelRect viewportIn(const Camera::Viewport& viewport, int frameWidth, int frameHeight);
};

} // namespace rr
