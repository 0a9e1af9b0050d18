/*
 * Finds an item's material from its own list, testing for empty before size() - 1 could wrap.
 */
#include "platform/render/SceneSnapshot.h"

#include <algorithm>

namespace rr {

const Material* SceneSnapshot::Item::material(std::size_t slot) const {
    if (materials.empty())
        return nullptr;
    return materials[std::min(slot, materials.size() - 1)].get();
}

} // namespace rr
