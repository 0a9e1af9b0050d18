/*
 * Keeps a Bullet rigid body and a scene object's transform in step. rebuild() turns the colliders
 * into one compound shape, creates the btRigidBody the first time and enters the world, and
 * leave() gives that world up. pullFromObject() carries the object's pose to the body and
 * pushToObject() carries a dynamic body's pose back, while writtenAt and writtenAs hold the last
 * agreed pose, so an outside move shows as a difference. The body's origin is the centre of mass,
 * so poses are shifted by massOffset() on the way. A non-null world implies that body exists.
 */
#include "platform/physics/RigidBody.h"

#include "platform/app/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ObjectState.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/SceneObject.h"

#include <btBulletDynamicsCommon.h>

namespace rr {

// Testing for "above 0" rather than "at most 0" also sends NaN to the 1 kg fallback.
RigidBody::RigidBody(float mass) : bodyMass(mass > 0.0f ? mass : 1.0f) {
    if (!(mass > 0.0f))
        Log::warn("a rigid body needs a mass above 0 kg; it weighs 1 kg");
}

RigidBody::~RigidBody() {
    // Runs while body and its shapes still exist, since members are destroyed only after the
    // destructor's own code.
    leave();
}

void RigidBody::onEnable() {
    enlisted = true;
    PhysicsWorld::of(runtime()).refresh(object());
}

void RigidBody::onDisable() {
    enlisted = false;
    leave();
    PhysicsWorld::of(runtime()).refresh(object());
}

void RigidBody::setMass(float kilograms) {
    if (!(kilograms > 0.0f)) {
        Log::warn("the rigid body of \"", object().name(), "\" keeps its mass: ", kilograms,
                  " kg is not above 0");
        return;
    }
    bodyMass = kilograms;
    if (body)
        applyMassProperties();
}

// The body is out of the world while its mass and flags change, then goes back in under the same
// layer. Raising teleports tells a vehicle that the pose was set afresh.
void RigidBody::setKinematic(bool on) {
    if (kinematic == on)
        return;
    kinematic = on;
    if (!body)
        return;
    PhysicsWorld* in = world;
    if (in)
        in->erase(*body);
    applyMassProperties();
    placeAtObject();
    ++teleports;
    if (in)
        in->insert(*body, layerGroup(bodyLayer), layerMask(bodyLayer));
}

void RigidBody::setFreezeRotation(bool on) {
    frozen = on;
    if (!body)
        return;
    // The factor stops later torques but leaves existing spin alone, hence the explicit zero
    // below.
    body->setAngularFactor(on ? 0.0f : 1.0f);
    if (on)
        body->setAngularVelocity(btVector3(0, 0, 0));
}

void RigidBody::setCenterOfMass(const glm::vec3& local) {
    massCentre = local;
    // The offset is baked into the child shapes' transforms by rebuild(), so a new value needs
    // more than a setter on the body.
    if (world)
        world->refresh(object());
}

void RigidBody::setLayer(PhysicsLayer value) {
    if (bodyLayer == value)
        return;
    bodyLayer = value;
    if (!body)
        return;
    // The sleep rule depends on the layer, and the collision group and mask are handed over only
    // on insertion, so both are renewed.
    applyMassProperties();
    reinsert();
}

void RigidBody::setDamping(float linear, float angular) {
    linearDamping = linear;
    angularDamping = angular;
    if (body)
        body->setDamping(linear, angular);
}

glm::vec3 RigidBody::velocity() const {
    return world ? toGlm(body->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBody::setVelocity(const glm::vec3& value) {
    if (!world || kinematic)
        return;
    body->setLinearVelocity(toBullet(value));
    // A sleeping body would not act on the new velocity until something woke it.
    body->activate(true);
}

glm::vec3 RigidBody::angularVelocity() const {
    return world ? toGlm(body->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::setAngularVelocity(const glm::vec3& value) {
    // Bullet's angular factor only filters impulses and torques, so a frozen body refuses a
    // spin here itself.
    if (!world || kinematic || frozen)
        return;
    body->setAngularVelocity(toBullet(value));
    body->activate(true);
}

void RigidBody::addForce(const glm::vec3& newtons) {
    if (!world || kinematic)
        return;
    body->applyCentralForce(toBullet(newtons));
    body->activate(true);
}

void RigidBody::addImpulse(const glm::vec3& newtonSeconds) {
    if (!world || kinematic)
        return;
    // Changes the velocity at once by impulse over mass: 500 N s on a 1000 kg body adds 0.5 m/s.
    body->applyCentralImpulse(toBullet(newtonSeconds));
    body->activate(true);
}

void RigidBody::teleport(const glm::vec3& position, const glm::quat& rotation) {
    Transform& t = object().transform();
    t.setPosition(position);
    t.setRotation(rotation);
    ++teleports;
    // Out of the world only the object moves; a later rebuild() puts the body there through
    // placeAtObject().
    if (!world) {
        writtenAt = t.position();
        writtenAs = t.rotation();
        return;
    }
    placeAtObject();
    world->forgetContacts(*body);
    body->activate(true);
}

void RigidBody::rebuild(PhysicsWorld& into, const std::vector<Collider*>& colliders) {
    scale = worldScale(object());
    auto shape = std::make_unique<btCompoundShape>();
    std::vector<std::unique_ptr<btCollisionShape>> pieces;
    const Collider* surface = nullptr;
    for (Collider* c : colliders) {
        if (!c->convex()) {
            Log::warn("the rigid body of \"", object().name(),
                      "\" cannot move a triangle mesh; it leaves that collider out");
            continue;
        }
        std::unique_ptr<btCollisionShape> piece = c->makeShape(scale);
        if (!piece)
            continue;
        btTransform local;
        local.setIdentity();
        // Children are placed relative to the centre of mass. With scale 2, a collider centre at y
        // 0.5 and a mass centre at y -0.5, the child sits at 1 - (-1) = 2 above the body's origin.
        local.setOrigin(toBullet(c->center * scale - massOffset()));
        shape->addChildShape(local, piece.get());
        pieces.push_back(std::move(piece));
        // The first collider that yields a shape sets friction and bounciness for the whole body.
        if (!surface)
            surface = c;
    }
    // With nothing to collide with, the body leaves the world but keeps its old shape and stays
    // allocated, so pointers from bullet() remain valid.
    if (pieces.empty()) {
        leave();
        return;
    }

    // Velocities are saved now because placeAtObject() zeroes them; a dynamic body that was
    // already in the world gets them back below.
    const bool wasIn = world != nullptr;
    const btVector3 linear = wasIn ? body->getLinearVelocity() : btVector3(0, 0, 0);
    const btVector3 angular = wasIn ? body->getAngularVelocity() : btVector3(0, 0, 0);
    if (wasIn)
        world->erase(*body);
    if (!body) {
        // No motion state is given, so poses are read and written directly on the body's world
        // transform.
        btRigidBody::btRigidBodyConstructionInfo info(bodyMass, nullptr, shape.get());
        body = std::make_unique<btRigidBody>(info);
        body->setUserPointer(this);
        body->setUserIndex(static_cast<int>(PhysicsOwner::RigidBody));
    } else {
        body->setCollisionShape(shape.get());
    }
    // The old shapes go only now that the body no longer points at them.
    compound = std::move(shape);
    // A compound shape does not own its children, so the old pieces are released after the old
    // compound that pointed at them.
    parts = std::move(pieces);
    body->setFriction(surface->friction);
    body->setRestitution(surface->bounciness);
    // Needs the new compound in place, because the inertia is computed from it.
    applyMassProperties();
    placeAtObject();
    if (wasIn && !kinematic) {
        body->setLinearVelocity(linear);
        body->setAngularVelocity(angular);
    }
    world = &into;
    into.insert(*body, layerGroup(bodyLayer), layerMask(bodyLayer));
    if (!wasIn)
        into.bodyJoined(*this);
}

void RigidBody::leave() {
    if (!world)
        return;
    PhysicsWorld* from = world;
    // Cleared before the call, so inWorld() is already false during bodyLeft() and a nested
    // leave() returns at once.
    world = nullptr;
    from->bodyLeft(*this);
}

void RigidBody::reinsert() {
    if (!world)
        return;
    world->erase(*body);
    world->insert(*body, layerGroup(bodyLayer), layerMask(bodyLayer));
}

// Brings the body in line with the stored settings, including those made before it existed.
// Requires body and compound to be set.
void RigidBody::applyMassProperties() {
    if (kinematic) {
        body->setMassProps(0.0f, btVector3(0, 0, 0));
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Forced, because plain setActivationState() will not move a body out of
        // DISABLE_DEACTIVATION; the dynamic branch relies on this when a body stops being
        // kinematic or a car.
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        compound->calculateLocalInertia(bodyMass, inertia);
        body->setMassProps(bodyMass, inertia);
        body->setCollisionFlags(body->getCollisionFlags() &
                                ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // A car must answer its controls at once, so it never falls asleep.
        body->forceActivationState(bodyLayer == PhysicsLayer::Car ? DISABLE_DEACTIVATION
                                                                  : ACTIVE_TAG);
        body->updateInertiaTensor();
    }
    body->setAngularFactor(frozen ? 0.0f : 1.0f);
    body->setDamping(linearDamping, angularDamping);
}

glm::vec3 RigidBody::massOffset() const {
    // Uses the scale taken at the last rebuild() and is still unrotated; callers turn it by the
    // object's rotation.
    return massCentre * scale;
}

// Puts the body at the object's pose at rest. An unrotated object at y 1 with a mass offset of
// -0.4 gives a body origin at y 0.6.
void RigidBody::placeAtObject() {
    const Transform& t = object().transform();
    writtenAt = t.position();
    writtenAs = t.rotation();
    kinematicFrom.take(object());
    const btTransform pose = toBullet(writtenAt + writtenAs * massOffset(), writtenAs);
    body->setWorldTransform(pose);
    // Bullet derives kinematic velocity from the gap between this pose and the world transform, so
    // setting both keeps the jump from counting as motion.
    body->setInterpolationWorldTransform(pose);
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body->clearForces();
}

void RigidBody::pullFromObject() {
    // A hurdle moves once a frame and a frame has two ticks: on the second, nothing to do.
    if (kinematic && kinematicFrom.matches(object()))
        return;
    const auto [position, rotation] = placeOf.of(object());
    if (kinematic) {
        // Bullet works the kinematic velocity out from the last pose, so just set the new one.
        kinematicFrom.take(object());
        body->setWorldTransform(toBullet(position + rotation * massOffset(), rotation));
        writtenAt = position;
        writtenAs = rotation;
        return;
    }
    // Exact comparison works because pushToObject() stores the values as the transform reads them
    // back.
    if (position == writtenAt && rotation == writtenAs)
        return;
    // A script moved the object: the body jumps there and keeps going.
    writtenAt = position;
    writtenAs = rotation;
    const btTransform pose = toBullet(position + rotation * massOffset(), rotation);
    body->setWorldTransform(pose);
    // Velocities are left untouched here, unlike in placeAtObject().
    body->setInterpolationWorldTransform(pose);
    world->forgetContacts(*body);
    body->activate(true);
    ++teleports;
}

void RigidBody::pushToObject() {
    if (kinematic)
        return;
    const btTransform& pose = body->getWorldTransform();
    const glm::quat rotation = glm::normalize(toGlm(pose.getRotation()));
    Transform& t = object().transform();
    // Undoes the shift of placeAtObject(): a body origin at y 0.6 with offset -0.4 puts the object
    // back at y 1.
    t.setPosition(toGlm(pose.getOrigin()) - rotation * massOffset());
    t.setRotation(rotation);
    writtenAt = t.position();
    writtenAs = t.rotation();
}

} // namespace rr
