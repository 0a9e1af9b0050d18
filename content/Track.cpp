/*
 * Counts a track's nitro pickups as the pieces flagged to carry one.
 */
#include "content/Track.h"

#include <algorithm>

namespace rr {

int Track::nitroCount() const {
    return static_cast<int>(
        std::count_if(pieces.begin(), pieces.end(), [](const TrackPiece& p) { return p.nitro; }));
}

} // namespace rr
