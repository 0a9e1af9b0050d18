/*
 * Tests points against the city's rectangles, where a point on a wall's line counts as inside but
 * one on a building's edge does not, and looks the city up among the runtime's services.
 */
#include "content/CityLayout.h"

#include "platform/runtime/Runtime.h"

#include <cmath>

namespace rr {

bool CityLayout::inside(const glm::vec2& p) const {
    return std::abs(p.x) <= halfExtent.x && std::abs(p.y) <= halfExtent.y;
}

bool CityLayout::inBuilding(const glm::vec2& p) const {
    for (const Block& b : blocks) {
        const glm::vec2 d = glm::abs(p - b.center);
        if (d.x < 0.5f * b.size.x && d.y < 0.5f * b.size.y)
            return true;
    }
    return false;
}

const CityLayout* CityLayout::of(const Runtime& runtime) {
    return runtime.service<CityLayout>();
}

} // namespace rr
