#include "platform/vehicle/VehicleSetup.h"

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
// One row per curve point. The drive falls away gently with speed, so the top end comes on
// slowly; the steer angle narrows fast, so a car at 200 km/h turns but does not spin.
const std::vector<VehicleSetup::FeelPoint> feelTable{
    {0.0f, 1.00f, 1.00f},   {40.0f, 0.95f, 0.80f},  {80.0f, 0.85f, 0.45f},  {120.0f, 0.75f, 0.28f},
    {160.0f, 0.65f, 0.18f}, {200.0f, 0.55f, 0.12f}, {300.0f, 0.45f, 0.08f},
};

// One row per wheel: left front, right front, left rear, right rear.
const VehicleSetup::Wheel standardWheels[] = {
    {{-0.8f, -0.1f, 1.35f}, true, true, {}},
    {{0.8f, -0.1f, 1.35f}, true, true, {}},
    {{-0.8f, -0.1f, -1.3f}, false, true, {}},
    {{0.8f, -0.1f, -1.3f}, false, true, {}},
};

template <class Pick>
float along(const std::vector<VehicleSetup::FeelPoint>& curve, float kmh, Pick pick) {
    if (curve.empty())
        return 1.0f;
    const float speed = std::abs(kmh);
    if (speed <= curve.front().speed)
        return pick(curve.front());
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const auto& a = curve[i - 1];
        const auto& b = curve[i];
        if (speed <= b.speed) {
            const float span = b.speed - a.speed;
            const float t = span > 0.0f ? (speed - a.speed) / span : 1.0f;
            return pick(a) + (pick(b) - pick(a)) * t;
        }
    }
    return pick(curve.back());
}
} // namespace

VehicleSetup VehicleSetup::standard() {
    VehicleSetup setup;
    setup.wheels.assign(std::begin(standardWheels), std::end(standardWheels));
    return setup;
}

const std::vector<VehicleSetup::FeelPoint>& VehicleSetup::standardFeel() {
    return feelTable;
}

float VehicleSetup::driveShare(float kmh) const {
    return along(feel, kmh, [](const FeelPoint& p) { return p.drive; });
}

float VehicleSetup::steerShare(float kmh) const {
    return along(feel, kmh, [](const FeelPoint& p) { return p.steer; });
}

float VehicleSetup::wheelbase() const {
    if (wheels.empty())
        return 0.0f;
    float front = wheels.front().mount.z;
    float rear = front;
    for (const Wheel& w : wheels) {
        front = std::max(front, w.mount.z);
        rear = std::min(rear, w.mount.z);
    }
    return front - rear;
}

} // namespace rr
