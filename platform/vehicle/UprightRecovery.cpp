#include "platform/vehicle/UprightRecovery.h"

#include <cmath>

namespace rr {

namespace {
constexpr float tippedUp = 0.5f;   // the roof points less than 60 degrees from the sky
constexpr float stillSpeed = 3.0f; // m/s: sliding to a stop counts as lying
const glm::vec3 sky{0.0f, 1.0f, 0.0f};
} // namespace

bool UprightRecovery::update(const glm::quat& rotation, float speed, float seconds) {
    const float upness = glm::dot(rotation * sky, sky);
    if (upness >= tippedUp || speed > stillSpeed) {
        lying = 0.0f;
        return false;
    }
    lying += seconds;
    if (lying < secondsToRecover)
        return false;
    lying = 0.0f;
    return true;
}

glm::quat UprightRecovery::standingRotation(const glm::quat& lying) {
    glm::vec3 heading = lying * glm::vec3(0.0f, 0.0f, 1.0f);
    heading.y = 0.0f;
    if (glm::length(heading) < 0.2f) {
        heading = lying * sky;
        heading.y = 0.0f;
    }
    if (glm::length(heading) < 1e-4f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(std::atan2(heading.x, heading.z), sky);
}

} // namespace rr
