/*
 * Keeps a collider in the Bullet world as a massless body while no enlisted rigid body or trigger
 * claims it. Enabling sets a flag and lets PhysicsWorld::refresh choose between joinStatic and
 * leaveStatic. A non-null world marks membership, and followObject relies on it.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/ObjectState.h"
#include "platform/physics/PhysicsLayer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/SceneObject.h"

#include <btBulletDynamicsCommon.h>

namespace rr {

Collider::Collider() = default;

Collider::~Collider() {
    leaveStatic();
}

void Collider::onEnable() {
    enlisted = true;
    PhysicsWorld::of(runtime()).refresh(object());
}

void Collider::onDisable() {
    enlisted = false;
    leaveStatic();
    PhysicsWorld::of(runtime()).refresh(object());
}

void Collider::joinStatic(PhysicsWorld& into) {
    if (world)
        return;
    const Transform& t = object().transform();
    const glm::vec3 scale = worldScale(object());
    shape = makeShape(scale);
    // World stays null here, so a later refresh tries again.
    if (!shape)
        return;
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape.get());
    info.m_friction = friction;
    info.m_restitution = bounciness;
    body = std::make_unique<btRigidBody>(info);
    placedAt = t.position();
    placedAs = t.rotation();
    placedFrom.take(object());
    // The offset is scaled, then rotated: center x 1 at scale 2 lands 2 units along the turned x
    // axis.
    body->setWorldTransform(toBullet(placedAt + placedAs * (center * scale), placedAs));
    body->setUserPointer(this);
    body->setUserIndex(static_cast<int>(PhysicsOwner::Collider));
    world = &into;
    into.staticJoined(*this);
}

void Collider::leaveStatic() {
    if (!world)
        return;
    // Removal needs the live body, and the body points at the shape, hence this order.
    world->staticLeft(*this);
    world = nullptr;
    body.reset();
    shape.reset();
}

void Collider::followObject() {
    if (placedFrom.matches(object()))
        return;
    placedFrom.take(object());
    const auto [position, rotation] = placeOf.of(object());
    if (position == placedAt && rotation == placedAs)
        return;
    placedAt = position;
    placedAs = rotation;
    const glm::vec3 scale = worldScale(object());
    body->setWorldTransform(toBullet(position + rotation * (center * scale), rotation));
    world->dynamics().updateSingleAabb(body.get());
}

} // namespace rr
