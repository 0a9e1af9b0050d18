#pragma once

#include "platform/physics/PhysicsLayer.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/TransformStamp.h"
#include "platform/runtime/WorldPlace.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace rr {

class Collider;
class PhysicsWorld;

// A moving body. Its shape is the colliders on its own object; it joins the world when its
// object is active and has at least one convex collider. A dynamic body writes its transform
// to its object after every physics tick; a script that moves the object between ticks moves
// the body there (keeping its velocity; teleport() is the full respawn). A kinematic body
// follows its object and pushes dynamic ones out of the way.
//
// Everything here may be changed at any time. While the body is out of the world (inactive
// object, no collider) the velocities read zero and writes to them are dropped.
class RigidBody : public Component {
  public:
    explicit RigidBody(float mass = 1.0f);
    ~RigidBody() override;

    float mass() const { return bodyMass; }
    // Kilograms; must be above 0.
    void setMass(float kilograms);
    bool isKinematic() const { return kinematic; }
    // Switching either way stops the body and takes the object's current transform, so
    // "kinematic, move, dynamic" puts a car down at rest where it was moved to.
    void setKinematic(bool on);
    bool rotationFrozen() const { return frozen; }
    // A frozen body keeps its rotation whatever hits it (the showroom camera rides on one).
    void setFreezeRotation(bool on);
    // The centre of mass in the object's space; a car's sits low so that it stays upright.
    glm::vec3 centerOfMass() const { return massCentre; }
    void setCenterOfMass(const glm::vec3& local);
    PhysicsLayer layer() const { return bodyLayer; }
    // Body (default) or Car: only cars enter triggers.
    void setLayer(PhysicsLayer value);
    // Fractions of velocity lost per second, as Bullet takes them.
    void setDamping(float linear, float angular);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& value);
    // Radians per second about the world axes.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& value);
    void addForce(const glm::vec3& newtons);
    void addImpulse(const glm::vec3& newtonSeconds);

    // The respawn recipe: puts the body and its object at a pose at rest and forgets the
    // contacts it had. Vehicles on the body notice it (teleportCount) and reset their wheels.
    void teleport(const glm::vec3& position, const glm::quat& rotation);
    std::uint32_t teleportCount() const { return teleports; }

    bool inWorld() const { return world != nullptr; }
    // The Bullet body once the body has had a shape; it stays the same object for the life of
    // this component, so a vehicle can keep it.
    btRigidBody* bullet() const { return body.get(); }

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    void rebuild(PhysicsWorld& into, const std::vector<Collider*>& colliders);
    void leave();
    void reinsert();
    void applyMassProperties();
    void placeAtObject();
    void pullFromObject();
    void pushToObject();
    glm::vec3 massOffset() const;

    float bodyMass;
    bool kinematic = false;
    bool frozen = false;
    glm::vec3 massCentre{0.0f};
    PhysicsLayer bodyLayer = PhysicsLayer::Body;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    std::uint32_t teleports = 0;

    bool enlisted = false; // between onEnable and onDisable
    PhysicsWorld* world = nullptr;
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    glm::vec3 scale{1.0f};
    glm::vec3 writtenAt{0.0f};
    glm::quat writtenAs{1.0f, 0.0f, 0.0f, 0.0f};
    TransformStamp kinematicFrom; // where a kinematic body last took its object's place
    WorldPlace placeOf;           // its object's world place, as it follows it
};

} // namespace rr
