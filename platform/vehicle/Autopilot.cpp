/*
 * Steers a car along a DrivingLine by writing a VehicleInput each frame while the car's input
 * source is Autopilot. onFrame() first updates the place on the line, which the steering, speed
 * and boost decisions read, then turns the wanted speed into throttle or brake. setPath() and
 * onEnable() search the whole line for the car; onFrame() searches only near the last known
 * segment. Nitro goes through a press of the on-screen button, which is let go on arrival and on
 * disable.
 */
#include "platform/vehicle/Autopilot.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiQuery.h"
#include "platform/vehicle/VehicleController.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
constexpr float kmhPerMs = 3.6f;
// Below this the autopilot stops braking: a brake held at a standstill would shift into
// reverse.
constexpr float rollingSpeed = 1.0f;
} // namespace

void Autopilot::setPath(DrivingLine path) {
    line = std::move(path);
    boosts.clear();
    for (std::size_t i = 0; i < line.points().size(); ++i)
        if (line.points()[i].hint == DrivingLine::Hint::Boost)
            boosts.push_back(line.distanceAt(i));
    done = false;
    where = {};
    if (const VehicleController* vc = driven())
        where = line.locate(vc->object().transform().position());
}

void Autopilot::driveTo(const glm::vec3& place) {
    const VehicleController* vc = driven();
    const glm::vec3 from = vc ? vc->object().transform().position() : place;
    // With no car both points coincide, DrivingLine drops the second, and the line counts as
    // empty.
    setPath(DrivingLine({{from}, {place}}));
}

VehicleController* Autopilot::driven() const {
    if (VehicleController* chosen = car.get())
        return chosen;
    if (VehicleController* own = ownCar.get())
        return own;
    VehicleController* found = object().get<VehicleController>();
    ownCar = found;
    return found;
}

void Autopilot::onEnable() {
    if (VehicleController* vc = driven()) {
        vc->takeInput(InputSource::Autopilot);
        where = line.locate(vc->object().transform().position());
    }
}

void Autopilot::onDisable() {
    holdNitro(false);
    if (VehicleController* vc = driven())
        vc->releaseInput(InputSource::Autopilot);
}

void Autopilot::onFrame() {
    VehicleController* vc = driven();
    if (!vc || vc->inputSource != InputSource::Autopilot)
        return;
    const float speed = std::max(0.0f, vc->speed() / kmhPerMs);
    VehicleInput in;
    if (!line.empty()) {
        where = line.locate(vc->object().transform().position(), where.segment, 40.0f + speed);
        // Once set, done stays set until setPath(), so a car that rolls back from the end does not
        // start again. With an arrive distance of 4 m, a 100 m line is done at 96 m.
        done = done || where.distance >= line.length() - arriveDistance;
    }
    if (line.empty() || done) {
        holdNitro(false);
        in.brake = speed > rollingSpeed ? 1.0f : 0.0f;
        vc->input = in;
        return;
    }
    const bool boost = boostWanted();
    holdNitro(boost);
    in.steer = steerFor(*vc, speed);
    // Boosting aims for the full cruise speed and passes over curves and limits. A gap of 0 m/s
    // gives throttle 0.3 and 1 m/s gives 0.7; between 0 and -1.5 the car coasts, and -2 brakes at
    // 0.5.
    const float gap =
        (boost ? std::min(cruiseSpeed, vc->topSpeed) / kmhPerMs : speedFor(*vc, speed)) - speed;
    if (gap >= 0.0f)
        in.throttle = std::clamp(0.3f + gap * 0.4f, 0.0f, 1.0f);
    else if (gap < -1.5f && speed > rollingSpeed)
        in.brake = std::clamp(-gap * 0.25f, 0.0f, 1.0f);
    in.boost = heldNitro.get() != nullptr;
    vc->input = in;
}

float Autopilot::steerFor(const VehicleController& vc, float speed) const {
    // Pure pursuit: the arc through a point ahead on the line gives the wheel angle.
    const Transform& t = vc.object().transform();
    // At 20 m/s the aim is 13 m ahead.
    const float lookAhead = std::clamp(5.0f + 0.4f * speed, 6.0f, 35.0f);
    const glm::vec3 aim = line.pointAt(where.distance + lookAhead);
    const glm::vec3 local = glm::inverse(t.rotation()) * (aim - t.position());
    const float reach = std::max(glm::length(glm::vec2(local.x, local.z)), 1.0f);
    // A point 3 m aside and 4 m ahead has reach 5 and sine 0.6, so the curve is 0.24, a radius of
    // about 4.2 m.
    const float curve = 2.0f * std::sin(std::atan2(local.x, local.z)) / reach;
    const float angle = glm::degrees(std::atan(vc.setup.wheelbase() * curve));
    const float limit = vc.steerLimit(vc.speed());
    return limit > 0.0f ? std::clamp(angle / limit, -1.0f, 1.0f) : 0.0f;
}

float Autopilot::speedFor(const VehicleController& vc, float speed) const {
    // The fastest speed from which every curve and limit ahead, and the end, can still be met
    // by braking in time.
    float wanted = std::min(cruiseSpeed, vc.topSpeed) / kmhPerMs;
    // Braking distance plus 30 m: at 30 m/s and 6 m/s/s that is 75 + 30 = 105 m. Points beyond it
    // are left for later frames.
    const float preview = speed * speed / (2.0f * braking) + 30.0f;
    const auto& points = line.points();
    for (std::size_t i = where.segment + 1; i < points.size(); ++i) {
        const float ahead = line.distanceAt(i) - where.distance;
        if (ahead > preview)
            break;
        // The end is met at a standstill; a straight point without a limit sets nothing.
        float there = i + 1 == points.size() ? 0.0f : wanted;
        if (const float bend = line.curvature(i); bend > 1e-4f)
            there = std::min(there, std::sqrt(cornerGrip / bend));
        if (points[i].maxSpeed > 0.0f)
            there = std::min(there, points[i].maxSpeed / kmhPerMs);
        // A curve to be taken at 10 m/s, 25 m ahead with braking 6, allows sqrt(100 + 300) = 20
        // m/s now. The lowest such speed wins.
        wanted =
            std::min(wanted, std::sqrt(there * there + 2.0f * braking * std::max(ahead, 0.0f)));
    }
    return wanted;
}

bool Autopilot::boostWanted() const {
    if (nitroButton.empty())
        return false;
    for (float at : boosts) {
        const float ahead = at - where.distance;
        // With the default lead and trail, a Boost point at 500 m wants nitro from 440 m to 515 m.
        if (ahead <= boostLead && ahead >= -boostTrail)
            return true;
    }
    return false;
}

void Autopilot::holdNitro(bool hold) {
    if (hold == (heldNitro.get() != nullptr))
        return;
    if (!hold) {
        if (Button* button = heldNitro.get())
            button->pointerUp();
        heldNitro.reset();
        return;
    }
    const std::vector<Button*> shown = UiQuery::pressableButtons(runtime(), nitroButton);
    // No button, two of that name or a refused press leave heldNitro empty, so the next frame that
    // wants boost tries again.
    if (shown.size() == 1 && shown.front()->pointerDown())
        heldNitro = shown.front();
}

} // namespace rr
