#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace rr {

class Collider;
class PhysicsStepListener;
class RigidBody;
class Runtime;
class SceneObject;
class Trigger;

// The Bullet world of one Runtime. It steps once per fixed tick of scaled time (1/120 s, no
// Bullet substeps), so a time scale of 0.3 is slow motion, 0 stands everything still, and the
// same inputs give the same positions, tick for tick. Each tick:
//   1. kinematic bodies, static colliders and triggers take their objects' transforms; a
//      dynamic body whose object a script moved is moved there
//   2. listeners (vehicles) turn their inputs into forces
//   3. one Bullet step
//   4. dynamic bodies write their transforms to their objects; listeners read their wheels
//   5. trigger enter and leave reports, to the scripts of both objects
// The components (RigidBody, the colliders, Trigger) join and leave the world themselves as
// their objects become active or inactive; an object that leaves reports nothing more.
class PhysicsWorld {
  public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of this runtime, created on first use. It is provided as the runtime's service
    // and owned by the runtime's fixed-step hook that steps it, so it lives exactly as long as
    // the runtime and outlives every scene object.
    static PhysicsWorld& of(Runtime& runtime);

    void step(float seconds);
    std::uint64_t stepCount() const { return steps; }
    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& value);
    Runtime& runtime() const { return owner; }
    btDiscreteDynamicsWorld& dynamics();

    // Works out again how the physics components of an object take part: colliders alone are
    // static geometry; with a RigidBody they are its shape; with a Trigger, its volume.
    void refresh(SceneObject& object);
    void addListener(PhysicsStepListener& listener);
    void removeListener(PhysicsStepListener& listener);

  private:
    friend class Collider;
    friend class RigidBody;
    friend class Trigger;
    struct Bullet;
    struct Report;

    void insert(btCollisionObject& object, int group, int mask);
    void erase(btCollisionObject& object);
    // Drops the contacts Bullet cached for an object that jumped to a new place.
    void forgetContacts(btCollisionObject& object);
    void bodyJoined(RigidBody& body);
    void bodyLeft(RigidBody& body);
    void triggerJoined(Trigger& trigger);
    void triggerLeft(Trigger& trigger);
    void staticJoined(Collider& collider);
    void staticLeft(Collider& collider);
    void dropDying();
    void syncIn();
    void syncOut();
    void reportTriggers();

    Runtime& owner;
    std::unique_ptr<Bullet> bullet;
    std::vector<RigidBody*> bodies;
    std::vector<Trigger*> triggers;
    std::vector<Collider*> statics;
    std::vector<PhysicsStepListener*> listeners;
    std::vector<RigidBody*> overlapScratch;
    std::uint64_t steps = 0;
};

} // namespace rr
