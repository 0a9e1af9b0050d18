/*
 * Spins its object about its own Y axis, independent of frame rate.
 */
#include "race/HurdleMover.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

#include <glm/gtc/quaternion.hpp>

namespace rr {

namespace {
constexpr float framesPerSecond = 60.0f;
}

void HurdleMover::onFrame() {
    // speed is degrees per 1/60 s: 2 turns 120 degrees a second.
    const float degrees = speed * runtime().clock().deltaTime() * framesPerSecond;
    Transform& t = object().transform();
    t.localRotation =
        glm::normalize(t.localRotation * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

} // namespace rr
