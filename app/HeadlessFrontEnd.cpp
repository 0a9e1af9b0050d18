/*
 * Runs the game one frame per call without a display, and never asks to stop.
 */
#include "app/HeadlessFrontEnd.h"

#include "platform/runtime/Runtime.h"

namespace rr {

bool HeadlessFrontEnd::frame(float seconds) {
    runtime.frame(seconds);
    return true;
}

float HeadlessFrontEnd::naturalFrameSeconds() const {
    return Clock::headlessFrameSeconds;
}

} // namespace rr
