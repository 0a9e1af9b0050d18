/*
 * Builds a Bullet sphere from the largest absolute axis scale, so radius 0.5 under scale (1, -3,
 * 2) becomes 1.5.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace rr {

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& scale) const {
    const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return std::make_unique<btSphereShape>(radius * largest);
}

} // namespace rr
