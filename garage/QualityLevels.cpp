/*
 * Each conversion or step clamps its input first, so a stored 7 counts as 2: engineLevel gives 5,
 * lowered gives 1.
 */
#include "garage/QualityLevels.h"

#include <algorithm>

namespace rr {

int QualityLevels::clamp(int stored) {
    return std::clamp(stored, lowest, highest);
}

int QualityLevels::engineLevel(int stored) {
    return 1 + 2 * clamp(stored);
}

int QualityLevels::raised(int stored) {
    return std::min(clamp(stored) + 1, highest);
}

int QualityLevels::lowered(int stored) {
    return std::max(clamp(stored) - 1, lowest);
}

} // namespace rr
