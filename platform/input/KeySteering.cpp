#include "platform/input/KeySteering.h"

#include "platform/runtime/Runtime.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
float towards(float from, float to, float step) {
    return from < to ? std::min(from + step, to) : std::max(from - step, to);
}

// 0 up to `from`, 1 from `to` on, straight between.
float share(float value, float from, float to) {
    if (to <= from)
        return value >= to ? 1.0f : 0.0f;
    return std::clamp((value - from) / (to - from), 0.0f, 1.0f);
}
} // namespace

float KeySteering::lockAt(float kmh, float wheelbase, float steerLimit) const {
    const float metresPerSecond = std::abs(kmh) / 3.6f;
    if (steerLimit <= 0.0f || wheelbase <= 0.0f || metresPerSecond < 1.0f)
        return 1.0f;
    // A wheel angle d turns the car on a circle of wheelbase / tan(d): its pull is v^2 / r.
    const float pulling =
        glm::degrees(std::atan(keyGrip * wheelbase / (metresPerSecond * metresPerSecond)));
    return std::clamp(pulling / steerLimit, leastLock, 1.0f);
}

float KeySteering::follow(int direction, float lock, float kmh, float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f)
        return now;
    const float wanted =
        static_cast<float>(std::clamp(direction, -1, 1)) * std::clamp(lock, 0.0f, 1.0f);
    // Back towards the middle (let go, or the other key) at the centring pace; out towards
    // the lock at the turning-in pace, which slows with speed.
    const bool outwards =
        wanted != 0.0f && now * wanted >= 0.0f && std::abs(wanted) > std::abs(now);
    const float fast = share(std::abs(kmh), 0.0f, fastSpeed);
    const float time = outwards ? turnInTime + (turnInTimeAtSpeed - turnInTime) * fast : centreTime;
    const float target = outwards || now * wanted > 0.0f ? wanted : 0.0f;
    now = towards(now, target, time > 0.0f ? seconds / time : 1.0f);
    return now;
}

DeviceDriving::Wish KeySteering::shape(Runtime& runtime, const DeviceDriving::Wish& wish,
                                       float seconds) {
    const VehicleSettings& settings = VehicleSettings::of(runtime);
    const bool keysHeld = wish.left || wish.right;
    if (settings.steerByTilt || settings.steerByWheel || (!keysHeld && wish.stick != 0.0f)) {
        now = settings.steerByTilt || settings.steerByWheel ? 0.0f : wish.stick;
        return wish;
    }
    const int direction = (wish.right ? 1 : 0) - (wish.left ? 1 : 0);
    const VehicleController* car = VehicleController::findPlayer(runtime);
    const float kmh = car ? car->speed() : 0.0f;
    const float lock = car ? lockAt(kmh, car->setup.wheelbase(), car->steerLimit(kmh)) : 1.0f;
    follow(direction, lock, kmh, seconds);
    DeviceDriving::Wish shaped = wish;
    shaped.left = false;
    shaped.right = false;
    shaped.stick = now;
    return shaped;
}

} // namespace rr
