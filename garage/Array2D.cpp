/*
 * Resolves one entry of two parallel lists to a material, treating a short list, a negative slot
 * or an empty reference as nothing to paint.
 */
#include "garage/Array2D.h"

#include "platform/render/MeshRenderer.h"

namespace rr {

Material* Array2D::paintSlot(const std::vector<Ref<MeshRenderer>>& renderers,
                             const std::vector<int>& slots, std::size_t k) {
    if (k >= renderers.size() || k >= slots.size() || slots[k] < 0)
        return nullptr;
    const MeshRenderer* renderer = renderers[k].get();
    return renderer ? renderer->material(static_cast<std::size_t>(slots[k])) : nullptr;
}

} // namespace rr
