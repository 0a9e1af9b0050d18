#include "platform/vehicle/FollowCamera.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsLayer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rr {

namespace {
const glm::vec3 sky{0.0f, 1.0f, 0.0f};
constexpr float mostLead = 0.6f; // radians: the look never runs further into a bend
constexpr float turnSmoothing = 8.0f;

// The car's nose direction in the ground plane, as an angle about the vertical.
float noseHeading(const SceneObject& car, float otherwise) {
    const glm::vec3 nose = car.transform().forward();
    // A nose pointing almost straight up or down has no usable heading, so the caller's fallback
    // is returned.
    if (nose.x * nose.x + nose.z * nose.z < 1e-4f)
        return otherwise;
    return std::atan2(nose.x, nose.z);
}

float wrapAngle(float radians) {
    return std::remainder(radians, 2.0f * std::numbers::pi_v<float>);
}

glm::vec3 along(float headingRadians) {
    return {std::sin(headingRadians), 0.0f, std::cos(headingRadians)};
}

float eased(float rate, float seconds) {
    return 1.0f - std::exp(-rate * seconds);
}
} // namespace

SceneObject* FollowCamera::follow() {
    SceneObject* car = target.get();
    if (!car) {
        VehicleController* player = VehicleController::findPlayer(runtime());
        car = player ? &player->object() : nullptr;
    }
    // Runs only when the car changes, so a distance set from outside is not reset each frame.
    // followed must be set before snap(), which reads it.
    if (car && car != followed.get()) {
        followed = car;
        if (const auto* controller = car->get<VehicleController>()) {
            distance = controller->setup.cameraDistance;
            height = controller->setup.cameraHeight;
        }
        heading = noseHeading(*car, 0.0f);
        snap();
    }
    return car;
}

float FollowCamera::riseFor(const SceneObject& car) const {
    // Over a crest the road beyond drops away below the car: higher up, the camera sees it.
    const float noseDown = std::max(0.0f, -car.transform().forward().y);
    return height + (distance > 0.0f ? distance * noseDown * crestRise : 0.0f);
}

glm::vec3 FollowCamera::offset() const {
    return -along(heading) * back + sky * up;
}

glm::vec3 FollowCamera::pivot(const SceneObject& car) const {
    return car.transform().position() + sky * lookHeight;
}

float FollowCamera::openReach(const glm::vec3& from, const glm::vec3& to) {
    // A ball of the camera's clearance swept from above the car out to the camera's place
    // stops at the first wall or piece of road: the camera may go no further out than that.
    // Only the level's own geometry counts; other cars and loose props pass by.
    if (glm::length(to - from) < 1e-3f)
        return 1.0f;
    btDiscreteDynamicsWorld& dynamics = PhysicsWorld::of(runtime()).dynamics();
    const btSphereShape ball(clearance);
    const btVector3 a = toBullet(from);
    const btVector3 b = toBullet(to);
    btCollisionWorld::ClosestConvexResultCallback hit(a, b);
    hit.m_collisionFilterGroup = layerGroup(PhysicsLayer::Body);
    hit.m_collisionFilterMask = layerGroup(PhysicsLayer::World);
    btTransform start;
    start.setIdentity();
    start.setOrigin(a);
    btTransform end;
    end.setIdentity();
    end.setOrigin(b);
    dynamics.convexSweepTest(&ball, start, end, hit);
    return hit.hasHit() ? static_cast<float>(hit.m_closestHitFraction) : 1.0f;
}

void FollowCamera::look(const SceneObject& car) {
    Transform& t = object().transform();
    glm::vec3 at = pivot(car);
    if (distance > 0.0f) {
        // A little ahead of the car and round the bend it is taking, where the player steers.
        const float lead = std::clamp(yawRate * bendLead, -mostLead, mostLead);
        at += along(noseHeading(car, heading) + lead) * lookAhead;
    }
    const glm::vec3 toPoint = at - t.position();
    if (glm::length(toPoint) > 1e-3f)
        t.setRotation(glm::quatLookAtLH(glm::normalize(toPoint), sky));
}

void FollowCamera::trackTurning(const SceneObject& car, float seconds) {
    const float nose = noseHeading(car, noseWas);
    const float turned = wrapAngle(nose - noseWas);
    noseWas = nose;
    if (seconds > 0.0f)
        yawRate += (turned / seconds - yawRate) * eased(turnSmoothing, seconds);
}

void FollowCamera::snap() {
    SceneObject* car = followed.get();
    if (!car)
        return;
    noseWas = noseHeading(*car, heading);
    yawRate = 0.0f;
    back = distance;
    up = riseFor(*car);
    const glm::vec3 from = pivot(*car);
    const glm::vec3 wanted = car->transform().position() + offset();
    reach = openReach(from, wanted);
    object().transform().setPosition(from + (wanted - from) * reach);
    look(*car);
}

void FollowCamera::onLateFrame() {
    SceneObject* car = follow();
    if (!car)
        return;
    const float dt = runtime().clock().deltaTime();
    trackTurning(*car, dt);
    const float swing = wrapAngle(noseHeading(*car, heading) - heading);
    heading = wrapAngle(heading + swing * eased(turnRate, dt));
    // The camera rides along with the car and eases only its distance and height, so it keeps
    // its place at any speed, swings round only as fast as its heading does and smooths the
    // nitro's distance changes.
    back += (distance - back) * eased(followRate, dt);
    up += (riseFor(*car) - up) * eased(followRate, dt);
    // In front of a wall it is pulled in at once, so it is never inside one; it eases back out
    // once the way is clear.
    const glm::vec3 from = pivot(*car);
    const glm::vec3 wanted = car->transform().position() + offset();
    const float open = openReach(from, wanted);
    reach = open < reach ? open : reach + (open - reach) * eased(followRate, dt);
    object().transform().setPosition(from + (wanted - from) * reach);
    look(*car);
}

} // namespace rr
