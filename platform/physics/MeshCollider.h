#pragma once

#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace rr {

// The triangles of a mesh as static geometry: the collider of a track built from pieces. The
// mesh is read when the collider joins the world (the object's scale is baked into it); the
// mesh may be shared with a MeshRenderer. A moving body cannot use it (Bullet's triangle
// meshes are for static geometry), but a trigger can.
class MeshCollider : public Collider {
  public:
    explicit MeshCollider(std::shared_ptr<const Mesh> mesh = nullptr) : mesh(std::move(mesh)) {}

    std::shared_ptr<const Mesh> mesh;

    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    bool convex() const override { return false; }
};

} // namespace rr
