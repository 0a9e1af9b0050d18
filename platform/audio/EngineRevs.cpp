#include "platform/audio/EngineRevs.h"

#include <algorithm>
#include <cmath>

namespace rr {

namespace {

// The speed at the red line in each gear, km/h.
constexpr float gearTopSpeed[EngineRevs::gearCount] = {45.0f,  80.0f,  120.0f,
                                                       165.0f, 215.0f, 290.0f};
// Below this share of the red line in the lower gear the box changes down.
constexpr float shiftDownRevs = 0.55f;
// How much the throttle lifts the revs over the road speed: the clutch and tyres slip a little
// under load, and a car at rest revs up freely.
constexpr float throttleLift = 0.12f;
constexpr float freeRevLift = 0.45f;
// How fast the needle follows, per second: quick enough to drop audibly at a change up.
constexpr float revsRate = 9.0f;
constexpr float loadRate = 7.0f;

float toward(float value, float target, float rate, float seconds) {
    return value + (target - value) * std::min(1.0f, rate * seconds);
}

} // namespace

float EngineRevs::revsInGear(int gear, float kmh) const {
    return kmh / gearTopSpeed[std::clamp(gear, 1, gearCount) - 1];
}

void EngineRevs::shift(float kmh) {
    while (currentGear < gearCount && revsInGear(currentGear, kmh) > shiftUpRevs)
        ++currentGear;
    while (currentGear > 1 && revsInGear(currentGear - 1, kmh) < shiftDownRevs)
        --currentGear;
}

void EngineRevs::update(float kilometresPerHour, float throttle, float seconds) {
    const float kmh = std::isfinite(kilometresPerHour) ? std::fabs(kilometresPerHour) : 0.0f;
    const float pedal = std::isfinite(throttle) ? std::clamp(throttle, 0.0f, 1.0f) : 0.0f;
    const float dt = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    shift(kmh);
    currentLoad = toward(currentLoad, pedal, loadRate, dt);
    // At a crawl in first the clutch is not yet fully in: the throttle revs the engine freely.
    const float standing = std::clamp(1.0f - kmh / 15.0f, 0.0f, 1.0f);
    const float lift = currentLoad * (throttleLift + freeRevLift * standing);
    const float target =
        std::clamp(std::max(idleRevs, revsInGear(currentGear, kmh)) + lift, idleRevs, 1.0f);
    currentRevs = toward(currentRevs, target, revsRate, dt);
}

float EngineRevs::pitch() const {
    return 0.55f + 1.65f * currentRevs;
}

} // namespace rr
