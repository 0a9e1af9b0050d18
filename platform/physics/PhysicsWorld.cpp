#include "platform/physics/PhysicsWorld.h"

#include "platform/app/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ObjectState.h"
#include "platform/physics/PhysicsLayer.h"
#include "platform/physics/PhysicsStepListener.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/Trigger.h"
#include "platform/runtime/Runtime.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace rr {

namespace {
// Bullet works out contact points for every pair of overlapping objects, but the solver only
// uses those between two objects that answer contacts, one of them moving freely. A trigger's
// volume (a ghost) does its own exact test each tick, and a kinematic hurdle sweeping over the
// static road pushes nothing: skipping their contact points leaves every body moving exactly
// as before and saves most of the narrow phase of a race.
void solverPairsOnly(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                     const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!a->hasContactResponse() || !b->hasContactResponse())
        return;
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject())
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet's own group and mask test, and no pair at all of two bodies that never move each
// other: a hurdle sweeps through the road's bounds and its neighbours' all race long.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return !(a->hasContactResponse() && b->hasContactResponse() &&
                 a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
    }
};

// Bullet's pools for contact manifolds and pair algorithms: its default of 4096 each is
// megabytes written through at start-up, where a scene touches a handful of pairs at once. A pool
// that runs dry takes more from the heap, so this bounds only what is held up front.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}
} // namespace

// Declared in the order they must be built; the world goes first when they are torn down, and
// the ghost pair callback outlives it.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration{poolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btGhostPairCallback ghostPairs;
    PairFilter pairFilter;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    Bullet() {
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
        dispatcher.setNearCallback(solverPairsOnly);
        // Static level geometry sleeps and never moves by itself: only awake objects get new
        // bounds each tick. Colliders and triggers that a script moves renew their own.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    }
};

struct PhysicsWorld::Report {
    Ref<Trigger> trigger;
    Ref<RigidBody> body;
    bool enter;
};

namespace {
template <class T> void eraseOne(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

template <class T> bool contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Takes out, in list order, the components whose objects are being destroyed. Leaving edits
// the list, so it works on a copy, made only on a tick when there is something to take out.
template <class T, class Leave> void dropDestroyed(std::vector<T*>& list, Leave leave) {
    auto dying = [](const T* item) { return beingDestroyed(item->object()); };
    if (std::none_of(list.begin(), list.end(), dying))
        return;
    for (T* item : std::vector<T*>(list))
        if (dying(item))
            leave(*item);
}

// A trigger carried by a car (on the car's object or below it) never reports that car.
bool carries(const SceneObject& car, const SceneObject& zone) {
    for (const SceneObject* o = &zone; o; o = o->parent())
        if (o == &car)
            return true;
    return false;
}

// The other object may have been destroyed by a script of the receiver's partner a moment ago;
// it stays in memory until the frame ends, and the report that was under way still goes out.
void deliver(SceneObject& receiver, SceneObject& other, bool enter) {
    // A script may add components or switch things off as it reacts, so go by handles.
    std::vector<Ref<Component>> scripts;
    for (const auto& c : receiver.components())
        scripts.emplace_back(c.get());
    for (const Ref<Component>& ref : scripts) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || beingDestroyed(receiver))
            continue;
        if (enter)
            c->onTriggerEnter(other);
        else
            c->onTriggerExit(other);
    }
}
} // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime) : owner(runtime), bullet(std::make_unique<Bullet>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(Runtime& runtime) {
    if (PhysicsWorld* existing = runtime.service<PhysicsWorld>())
        return *existing;
    auto world = std::make_shared<PhysicsWorld>(runtime);
    runtime.provide<PhysicsWorld>(world.get());
    runtime.onFixedStep([world](float seconds) { world->step(seconds); });
    return *world;
}

btDiscreteDynamicsWorld& PhysicsWorld::dynamics() {
    return bullet->world;
}

glm::vec3 PhysicsWorld::gravity() const {
    return toGlm(bullet->world.getGravity());
}

void PhysicsWorld::setGravity(const glm::vec3& value) {
    bullet->world.setGravity(toBullet(value));
    for (RigidBody* b : bodies)
        b->bullet()->activate(true);
}

void PhysicsWorld::addListener(PhysicsStepListener& listener) {
    if (!contains(listeners, &listener))
        listeners.push_back(&listener);
}

void PhysicsWorld::removeListener(PhysicsStepListener& listener) {
    eraseOne(listeners, &listener);
}

void PhysicsWorld::step(float seconds) {
    dropDying();
    syncIn();
    for (std::size_t i = 0; i < listeners.size(); ++i)
        listeners[i]->beforePhysicsStep(seconds);
    // Zero substeps: exactly one Bullet step of exactly this length.
    bullet->world.stepSimulation(seconds, 0);
    ++steps;
    syncOut();
    for (std::size_t i = 0; i < listeners.size(); ++i)
        listeners[i]->afterPhysicsStep(seconds);
    reportTriggers();
}

void PhysicsWorld::refresh(SceneObject& object) {
    if (!presentInWorld(object))
        return; // each component takes itself out as it is switched off
    RigidBody* body = nullptr;
    Trigger* trigger = nullptr;
    std::vector<Collider*> colliders;
    for (const auto& c : object.components()) {
        if (auto* b = dynamic_cast<RigidBody*>(c.get())) {
            if (b->enlisted && !body)
                body = b;
        } else if (auto* t = dynamic_cast<Trigger*>(c.get())) {
            if (t->enlisted && !trigger)
                trigger = t;
        } else if (auto* k = dynamic_cast<Collider*>(c.get())) {
            if (k->enlisted)
                colliders.push_back(k);
        }
    }
    for (Collider* c : colliders) {
        if (body || trigger)
            c->leaveStatic();
        else
            c->joinStatic(*this);
    }
    if (trigger)
        trigger->rebuild(*this, colliders);
    if (body && trigger) {
        Log::warn("\"", object.name(), "\" has a rigid body and a trigger: its colliders are ",
                  "the trigger's volume, and the body stays out of the world");
        body->leave();
    } else if (body) {
        body->rebuild(*this, colliders);
    }
}

void PhysicsWorld::insert(btCollisionObject& object, int group, int mask) {
    if (btRigidBody* body = btRigidBody::upcast(&object))
        bullet->world.addRigidBody(body, group, mask);
    else
        bullet->world.addCollisionObject(&object, group, mask);
}

void PhysicsWorld::erase(btCollisionObject& object) {
    if (btRigidBody* body = btRigidBody::upcast(&object))
        bullet->world.removeRigidBody(body);
    else
        bullet->world.removeCollisionObject(&object);
}

void PhysicsWorld::forgetContacts(btCollisionObject& object) {
    if (btBroadphaseProxy* proxy = object.getBroadphaseHandle())
        bullet->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy,
                                                                          &bullet->dispatcher);
}

void PhysicsWorld::bodyJoined(RigidBody& body) {
    bodies.push_back(&body);
}

void PhysicsWorld::bodyLeft(RigidBody& body) {
    erase(*body.bullet());
    eraseOne(bodies, &body);
    // Leaving the world is silent: no trigger reports this body leaving it.
    for (Trigger* t : triggers)
        eraseOne(t->inside, &body);
}

void PhysicsWorld::triggerJoined(Trigger& trigger) {
    triggers.push_back(&trigger);
}

void PhysicsWorld::triggerLeft(Trigger& trigger) {
    erase(*trigger.ghost);
    eraseOne(triggers, &trigger);
}

void PhysicsWorld::staticJoined(Collider& collider) {
    insert(*collider.body, layerGroup(PhysicsLayer::World), layerMask(PhysicsLayer::World));
    statics.push_back(&collider);
}

void PhysicsWorld::staticLeft(Collider& collider) {
    erase(*collider.body);
    eraseOne(statics, &collider);
}

void PhysicsWorld::dropDying() {
    // Destroyed objects stay in memory until the frame ends, and a frame may hold several
    // ticks: take them out now so that they meet and report nothing.
    dropDestroyed(bodies, [](RigidBody& b) { b.leave(); });
    dropDestroyed(triggers, [](Trigger& t) { t.leave(); });
    dropDestroyed(statics, [](Collider& c) { c.leaveStatic(); });
}

void PhysicsWorld::syncIn() {
    for (Collider* c : statics)
        c->followObject();
    for (Trigger* t : triggers)
        t->followObject();
    for (RigidBody* b : bodies)
        b->pullFromObject();
}

void PhysicsWorld::syncOut() {
    for (RigidBody* b : bodies)
        b->pushToObject();
}

void PhysicsWorld::reportTriggers() {
    std::vector<Report> reports;
    for (Trigger* t : triggers) {
        // Two lists swapped each tick, so a race allocates nothing here.
        std::vector<RigidBody*>& now = overlapScratch;
        t->findOverlaps(*this, now);
        std::erase_if(now, [t](RigidBody* b) { return carries(b->object(), t->object()); });
        for (RigidBody* b : now)
            if (!contains(t->inside, b))
                reports.push_back({t, b, true});
        for (RigidBody* b : t->inside)
            if (!contains(now, b))
                reports.push_back({t, b, false});
        t->inside.swap(now);
    }
    for (const Report& r : reports) {
        Trigger* t = r.trigger.get();
        RigidBody* b = r.body.get();
        // An earlier report's script may have switched either of them off: then nothing more.
        if (!t || !b || !t->inWorld() || !b->inWorld())
            continue;
        deliver(t->object(), b->object(), r.enter);
        deliver(b->object(), t->object(), r.enter);
    }
}

} // namespace rr
