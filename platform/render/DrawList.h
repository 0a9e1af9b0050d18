#pragma once

#include "platform/render/SceneSnapshot.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rr {

class Material;

// What one camera draws of a snapshot: one entry per submesh of every renderer inside its view
// and within `maxDistance`, each with its slot's material. Opaque entries are sorted by
// texture, then material, so the GL state changes as seldom as it can, and nearest first within
// a material; see-through ones (a
// colour alpha below 1) come after them, farthest first, so they blend over what is behind.
class DrawList {
  public:
    struct Entry {
        std::size_t item = 0; // index into the snapshot's items
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        const Material* material = nullptr; // null: the renderer has no material
        float distance = 0.0f;              // from the eye to the renderer's bounds centre
    };

    void build(const SceneSnapshot& scene, const glm::mat4& viewProjection, const glm::vec3& eye,
               float maxDistance);
    const std::vector<Entry>& opaque() const { return opaqueEntries; }
    const std::vector<Entry>& transparent() const { return transparentEntries; }
    // Renderers left out because they were outside the view or too far away.
    std::size_t culled() const { return culledCount; }

    // False when the box lies wholly outside the view of `viewProjection`.
    static bool boxInView(const glm::mat4& viewProjection, const glm::vec3& low,
                          const glm::vec3& high);

  private:
    void add(const SceneSnapshot::Item& item, std::size_t index, float distance);

    std::vector<Entry> opaqueEntries;
    std::vector<Entry> transparentEntries;
    std::size_t culledCount = 0;
};

} // namespace rr
