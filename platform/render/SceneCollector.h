#pragma once

#include "platform/render/SceneSnapshot.h"

#include <cstddef>
#include <unordered_map>

namespace rr {

class Runtime;

// Reads the scene into a SceneSnapshot each frame: the active, enabled renderers that have a
// mesh, the active, enabled cameras sorted by depth (ties keep creation order), the first
// active Light and Environment. A mesh's bounds are worked out once and kept while the mesh
// lives, since content meshes do not change after they are built.
class SceneCollector {
  public:
    const SceneSnapshot& collect(const Runtime& runtime);
    const SceneSnapshot& snapshot() const { return current; }

  private:
    struct Bounds {
        std::weak_ptr<const Mesh> mesh;
        std::size_t vertexCount = 0;
        glm::vec3 low{0.0f};
        glm::vec3 high{0.0f};
    };
    const Bounds& boundsOf(const std::shared_ptr<const Mesh>& mesh);
    void forgetDeadMeshes();

    SceneSnapshot current;
    std::unordered_map<const Mesh*, Bounds> bounds;
    int framesSinceSweep = 0;
};

} // namespace rr
