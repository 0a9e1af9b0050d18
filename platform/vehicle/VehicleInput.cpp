/*
 * Brings an input record into range; infinities read 0 like NaN, so an infinite throttle gives
 * none.
 */
#include "platform/vehicle/VehicleInput.h"

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
// std::clamp alone would let a NaN through.
float within(float value, float low, float high) {
    return std::isfinite(value) ? std::clamp(value, low, high) : 0.0f;
}
} // namespace

VehicleInput VehicleInput::clamped() const {
    return {within(throttle, 0.0f, 1.0f), within(brake, 0.0f, 1.0f), within(steer, -1.0f, 1.0f),
            boost};
}

} // namespace rr
