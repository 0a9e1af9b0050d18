#pragma once

#include "platform/physics/Collider.h"

namespace rr {

// A box of `size` (full edge lengths) around the collider's centre.
class BoxCollider : public Collider {
  public:
    explicit BoxCollider(const glm::vec3& size = glm::vec3(1.0f), const glm::vec3& offset = {})
        : size(size) {
        center = offset;
    }

    glm::vec3 size;

    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
};

} // namespace rr
