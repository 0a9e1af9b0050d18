/*
 * Counts down the frames it passes on; a refused frame never reaches inner.
 */
#include "app/BoundedFrontEnd.h"

#include "platform/app/Application.h"

namespace rr {

bool BoundedFrontEnd::frame(float seconds) {
    if (left <= 0 || (app && app->quitRequested()))
        return false;
    --left;
    return inner.frame(seconds);
}

} // namespace rr
