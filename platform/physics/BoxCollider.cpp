/*
 * Builds Bullet's box from half extents, kept non-negative: size 2 at scale -3 gives 3.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/BulletMath.h"

#include <btBulletCollisionCommon.h>

namespace rr {

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale) const {
    return std::make_unique<btBoxShape>(toBullet(glm::abs(size * scale) * 0.5f));
}

} // namespace rr
