/*
 * Turns a camera's pose, lens and viewport into the matrices and the pixel rectangle it draws
 * with. The functions share no state, and the lens and viewport ones replace non-finite or
 * out-of-range values with drawable ones instead of failing.
 */
#include "platform/render/CameraView.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace rr {

glm::mat4 CameraView::view(const glm::vec3& position, const glm::quat& rotation) {
    // Normalized first, since a quaternion that is not of unit length would not give a pure
    // rotation.
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
    // A point 5 units ahead has z = 5 in camera space and -5 after the flip.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 CameraView::projection(const Camera::Lens& camera, float aspect, float farLimit) {
    const float fov = std::isfinite(camera.fieldOfView) ? camera.fieldOfView : 60.0f;
    const float nearPlane =
        std::isfinite(camera.nearPlane) ? std::max(camera.nearPlane, 0.01f) : 0.3f;
    float farPlane = std::isfinite(camera.farPlane) ? camera.farPlane : 1000.0f;
    if (farLimit > 0.0f)
        farPlane = std::min(farPlane, farLimit);
    // Done last, because farLimit may have pulled the far plane in to the near one or past it:
    // near 0.3 with far 0.2 gives 0.303.
    farPlane = std::max(farPlane, nearPlane * 1.01f);
    const float safeAspect = aspect > 0.0f && std::isfinite(aspect) ? aspect : 1.0f;
    return glm::perspective(glm::radians(std::clamp(fov, 1.0f, 179.0f)), safeAspect, nearPlane,
                            farPlane);
}

CameraView::PixelRect CameraView::viewportIn(const Camera::Viewport& viewport, int frameWidth,
                                             int frameHeight) {
    auto fraction = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    const float left = fraction(viewport.x);
    const float top = fraction(viewport.y);
    const float right = fraction(viewport.x + viewport.width);
    const float bottom = fraction(viewport.y + viewport.height);
    const auto w = static_cast<float>(frameWidth);
    const auto h = static_cast<float>(frameHeight);
    PixelRect r;
    // Edges are rounded rather than sizes, so viewports with the same edge fraction meet on the
    // same pixel.
    r.x = static_cast<int>(std::lround(left * w));
    r.width = std::max(0, static_cast<int>(std::lround(right * w)) - r.x);
    const int topRow = static_cast<int>(std::lround(top * h));
    const int bottomRow = static_cast<int>(std::lround(bottom * h));
    r.height = std::max(0, bottomRow - topRow);
    // Top 0.05 and height 0.25 of 1000 rows span rows 50 to 300 from the top, so r.y is 700.
    r.y = frameHeight - bottomRow;
    return r;
}

} // namespace rr
