#pragma once

#include "platform/physics/Collider.h"

namespace rr {

// A ball of `radius` around the collider's centre; a scaled object scales it by its largest
// axis.
class SphereCollider : public Collider {
  public:
    explicit SphereCollider(float radius = 0.5f, const glm::vec3& offset = {}) : radius(radius) {
        center = offset;
    }

    float radius;

    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
};

} // namespace rr
