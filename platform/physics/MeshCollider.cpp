#include "platform/physics/MeshCollider.h"

#include "platform/app/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/runtime/SceneObject.h"

#include <btBulletCollisionCommon.h>

namespace rr {

namespace {
bool usableTriangles(const Mesh& mesh) {
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0)
        return false;
    for (std::uint32_t index : mesh.indices)
        if (index >= mesh.positions.size())
            return false;
    return true;
}

// Bullet's triangle mesh shape only points at its triangles; this one keeps them, so the shape
// can be owned on its own like any other. The store is the first base, so the triangles exist
// before the shape that indexes them is built.
struct TriangleStore {
    TriangleStore(const Mesh& mesh, const glm::vec3& scale) {
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3)
            triangles.addTriangle(toBullet(mesh.positions[mesh.indices[i]] * scale),
                                  toBullet(mesh.positions[mesh.indices[i + 1]] * scale),
                                  toBullet(mesh.positions[mesh.indices[i + 2]] * scale));
    }
    btTriangleMesh triangles;
};

class OwningMeshShape : private TriangleStore, public btBvhTriangleMeshShape {
  public:
    OwningMeshShape(const Mesh& mesh, const glm::vec3& scale)
        : TriangleStore(mesh, scale), btBvhTriangleMeshShape(&triangles, true) {}
};
} // namespace

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const glm::vec3& scale) const {
    if (!mesh || !usableTriangles(*mesh)) {
        Log::warn("the mesh collider of \"", object().name(), "\" has no usable triangles");
        return nullptr;
    }
    return std::make_unique<OwningMeshShape>(*mesh, scale);
}

} // namespace rr
