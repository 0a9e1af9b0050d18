/*
 * Turns measured frame seconds into real and scaled time; a negative or non-finite frame counts as
 * zero, and a 0.5 s stall adds only 0.1 s.
 */
#include "platform/runtime/Clock.h"

#include <algorithm>
#include <cmath>

namespace rr {

void Clock::setTimeScale(float value) {
    scale = std::isfinite(value) ? std::max(0.0f, value) : 1.0f;
}

void Clock::advance(float realSeconds) {
    if (!std::isfinite(realSeconds) || realSeconds < 0.0f)
        realSeconds = 0.0f;
    realDelta = std::min(realSeconds, maxFrameSeconds);
    scaledDelta = realDelta * scale;
    scaledTime += scaledDelta;
    realTimeTotal += realDelta;
    ++frames;
}

} // namespace rr
