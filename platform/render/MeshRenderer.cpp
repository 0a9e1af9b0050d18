/*
 * Clamps the slot to the last material; the empty check comes first because size() - 1 would wrap.
 */
#include "platform/render/MeshRenderer.h"

namespace rr {

Material* MeshRenderer::material(std::size_t slot) const {
    if (materials.empty())
        return nullptr;
    return materials[std::min(slot, materials.size() - 1)].get();
}

} // namespace rr
