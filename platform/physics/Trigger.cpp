/*
 * Turns an object's colliders into a Bullet ghost that detects bodies without pushing them.
 * rebuild() makes the compound shape and enters the world, followObject() moves the ghost when its
 * object has moved, and findOverlaps() lists the rigid bodies that truly penetrate it. The ghost
 * is kept asleep, so its bounds change only when followObject() renews them or it is inserted
 * again. world is null whenever the trigger is out of the world.
 */
#include "platform/physics/Trigger.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ObjectState.h"
#include "platform/physics/PhysicsLayer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/SceneObject.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace rr {

namespace {
// Overlap means real penetration; a contact Bullet keeps just outside the surface is not in.
struct PenetrationTest : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Distance is negative inside: -0.01 counts as touching, while 0.02 is a near contact and
        // does not.
        if (point.getDistance() < 0.0f)
            touching = true;
        return 0.0f;
    }
};
} // namespace

Trigger::Trigger() = default;

Trigger::~Trigger() {
    leave();
}

void Trigger::onEnable() {
    enlisted = true;
    PhysicsWorld::of(runtime()).refresh(object());
}

void Trigger::onDisable() {
    enlisted = false;
    leave();
    PhysicsWorld::of(runtime()).refresh(object());
}

// Unlike RigidBody::rebuild(), this does not filter out colliders that are not convex, and child
// offsets need no mass centre.
void Trigger::rebuild(PhysicsWorld& into, const std::vector<Collider*>& colliders) {
    const glm::vec3 scale = worldScale(object());
    auto shape = std::make_unique<btCompoundShape>();
    std::vector<std::unique_ptr<btCollisionShape>> pieces;
    for (Collider* c : colliders) {
        std::unique_ptr<btCollisionShape> piece = c->makeShape(scale);
        if (!piece)
            continue;
        btTransform local;
        local.setIdentity();
        local.setOrigin(toBullet(c->center * scale));
        shape->addChildShape(local, piece.get());
        pieces.push_back(std::move(piece));
    }
    if (pieces.empty()) {
        leave();
        return;
    }
    const bool wasIn = world != nullptr;
    // The ghost is taken out before its shape and pose change, then inserted again below.
    if (wasIn)
        world->erase(*ghost);
    if (!ghost) {
        ghost = std::make_unique<btGhostObject>();
        ghost->setCollisionFlags(ghost->getCollisionFlags() |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
        ghost->setUserPointer(this);
        ghost->setUserIndex(static_cast<int>(PhysicsOwner::Trigger));
    }
    // The ghost must point at the new compound before the assignments below destroy the old one
    // and its pieces.
    ghost->setCollisionShape(shape.get());
    compound = std::move(shape);
    parts = std::move(pieces);
    const Transform& t = object().transform();
    placedAt = t.position();
    placedAs = t.rotation();
    placedFrom.take(object());
    ghost->setWorldTransform(toBullet(placedAt, placedAs));
    world = &into;
    into.insert(*ghost, layerGroup(PhysicsLayer::Trigger), layerMask(PhysicsLayer::Trigger));
    // Asleep, as static geometry is, a zone gets no new bounds every tick: followObject renews
    // them when its object moves. Sleeping changes nothing else for a ghost.
    ghost->setActivationState(ISLAND_SLEEPING);
    if (!wasIn)
        into.triggerJoined(*this);
}

void Trigger::leave() {
    if (!world)
        return;
    PhysicsWorld* from = world;
    world = nullptr;
    // Forgetting the occupants means a later return to the world starts with nobody inside.
    inside.clear();
    from->triggerLeft(*this);
}

// Needs a ghost that is in the world. The stamp is a cheap first check; the pose comparison then
// skips the bounds update when the place came out the same.
void Trigger::followObject() {
    if (placedFrom.matches(object()))
        return;
    placedFrom.take(object());
    const auto [position, rotation] = placeOf.of(object());
    if (position == placedAt && rotation == placedAs)
        return;
    placedAt = position;
    placedAs = rotation;
    ghost->setWorldTransform(toBullet(position, rotation));
    world->dynamics().updateSingleAabb(ghost.get());
}

void Trigger::findOverlaps(PhysicsWorld& in, std::vector<RigidBody*>& found) const {
    // The ghost's broadphase pairs are the candidates; the exact test decides.
    found.clear();
    for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
        btCollisionObject* other = ghost->getOverlappingObject(i);
        // The user index says what the user pointer refers to, so it must be checked before the
        // cast.
        if (other->getUserIndex() != static_cast<int>(PhysicsOwner::RigidBody))
            continue;
        auto* body = static_cast<RigidBody*>(other->getUserPointer());
        // Bodies that have left the world or whose object is being destroyed are not reported.
        if (!body->inWorld() || beingDestroyed(body->object()))
            continue;
        PenetrationTest test;
        test.m_collisionFilterGroup = layerGroup(PhysicsLayer::Trigger);
        test.m_collisionFilterMask = layerMask(PhysicsLayer::Trigger);
        in.dynamics().contactPairTest(ghost.get(), other, test);
        // The search keeps each body in the list once.
        if (test.touching && std::find(found.begin(), found.end(), body) == found.end())
            found.push_back(body);
    }
}

} // namespace rr
