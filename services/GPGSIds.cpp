/*
 * Copies the achievement ids out of the combined list, leaving off the leaderboard id that sits
 * last.
 */
#include "services/GPGSIds.h"

#include <algorithm>

namespace rr {

std::array<std::string, GPGSIds::achievementCount> GPGSIds::achievements() const {
    std::array<std::string, achievementCount> out;
    std::copy_n(ids.begin(), achievementCount, out.begin());
    return out;
}

} // namespace rr
