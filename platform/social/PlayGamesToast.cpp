/*
 * Counts a toast's remaining time down each frame, then destroys its object.
 */
#include "platform/social/PlayGamesToast.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

#include <cmath>

namespace rr {

void PlayGamesToast::onFrame() {
    const float step = runtime().overlayDeltaTime();
    // One NaN step would leave left NaN, and the toast would never expire.
    if (std::isfinite(step) && step > 0.0f)
        left -= step;
    if (left <= 0.0f)
        runtime().destroy(object());
}

} // namespace rr
