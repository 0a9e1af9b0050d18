#include "platform/render/DrawList.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>

namespace rr {

namespace {
bool seeThrough(const Material* material) {
    return material && material->color.a < 0.999f;
}

float distanceToBox(const glm::vec3& eye, const glm::vec3& low, const glm::vec3& high) {
    return glm::length(glm::clamp(eye, low, high) - eye);
}
} // namespace

bool DrawList::boxInView(const glm::mat4& m, const glm::vec3& low, const glm::vec3& high) {
    // The six clip planes of the view, read off the matrix's rows (Gribb and Hartmann).
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    const std::array<glm::vec4, 6> planes{row3 + row0, row3 - row0, row3 + row1,
                                          row3 - row1, row3 + row2, row3 - row2};
    for (const glm::vec4& p : planes) {
        // The box corner farthest along the plane's normal; outside when even it is behind.
        const glm::vec3 far(p.x >= 0 ? high.x : low.x, p.y >= 0 ? high.y : low.y,
                            p.z >= 0 ? high.z : low.z);
        if (glm::dot(glm::vec3(p), far) + p.w < 0.0f)
            return false;
    }
    return true;
}

void DrawList::add(const SceneSnapshot::Item& item, std::size_t index, float distance) {
    const Mesh& mesh = *item.mesh;
    const auto indexTotal = static_cast<std::uint32_t>(mesh.indices.size());
    auto push = [&](std::size_t slot, std::uint32_t first, std::uint32_t count) {
        // A submesh reaching past the indices would read beyond the buffer: leave it out.
        if (count == 0 || first > indexTotal || count > indexTotal - first)
            return;
        const Material* material = item.material(slot);
        Entry entry{index, first, count, material, distance};
        (seeThrough(material) ? transparentEntries : opaqueEntries).push_back(entry);
    };
    if (mesh.submeshes.empty()) {
        push(0, 0, indexTotal);
        return;
    }
    for (std::size_t s = 0; s < mesh.submeshes.size(); ++s)
        push(s, mesh.submeshes[s].firstIndex, mesh.submeshes[s].indexCount);
}

void DrawList::build(const SceneSnapshot& scene, const glm::mat4& viewProjection,
                     const glm::vec3& eye, float maxDistance) {
    opaqueEntries.clear();
    transparentEntries.clear();
    culledCount = 0;
    for (std::size_t i = 0; i < scene.items.size(); ++i) {
        const SceneSnapshot::Item& item = scene.items[i];
        if (distanceToBox(eye, item.worldMin, item.worldMax) > maxDistance ||
            !boxInView(viewProjection, item.worldMin, item.worldMax)) {
            ++culledCount;
            continue;
        }
        add(item, i, glm::length((item.worldMin + item.worldMax) * 0.5f - eye));
    }
    // Within one material, nearest first: what is hidden behind is then rejected by the depth
    // test before it is shaded.
    auto materialKey = [](const Entry& e) {
        const int texture = e.material ? static_cast<int>(e.material->texture) : -1;
        // Addresses as numbers: `<` on unrelated pointers has no defined order.
        return std::tuple(texture, reinterpret_cast<std::uintptr_t>(e.material), e.distance, e.item,
                          e.firstIndex);
    };
    std::sort(opaqueEntries.begin(), opaqueEntries.end(),
              [&](const Entry& a, const Entry& b) { return materialKey(a) < materialKey(b); });
    std::stable_sort(transparentEntries.begin(), transparentEntries.end(),
                     [](const Entry& a, const Entry& b) { return a.distance > b.distance; });
}

} // namespace rr
