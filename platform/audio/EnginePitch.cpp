/*
 * Finds the two table rows around a car's speed and interpolates the engine loop's pitch between
 * them.
 */
#include "platform/audio/EnginePitch.h"

#include <cmath>
#include <iterator>

namespace rr {

namespace {

struct PitchPoint {
    float kilometresPerHour;
    float pitch;
};

// Straight lines between the rows; level beyond the last.
constexpr PitchPoint pitchTable[] = {
    {0.0f, 0.8f}, {30.0f, 1.1f}, {60.0f, 1.45f}, {100.0f, 1.85f}, {150.0f, 2.3f}, {220.0f, 2.8f},
};

} // namespace

// Rows must rise in speed, as the first row not below the speed ends the search. 45 km/h is
// halfway from 30 to 60: 1.1 + 0.5 * 0.35 = 1.275.
float EnginePitch::forSpeed(float kilometresPerHour) {
    const float speed = std::isfinite(kilometresPerHour) ? std::fabs(kilometresPerHour) : 0.0f;
    const PitchPoint* previous = std::begin(pitchTable);
    for (const PitchPoint& point : pitchTable) {
        if (speed <= point.kilometresPerHour) {
            // Only a speed of 0 stops at the first row, where interpolating would divide by zero.
            if (&point == previous)
                return point.pitch;
            const float t = (speed - previous->kilometresPerHour) /
                            (point.kilometresPerHour - previous->kilometresPerHour);
            return previous->pitch + t * (point.pitch - previous->pitch);
        }
        previous = &point;
    }
    return previous->pitch;
}

} // namespace rr
