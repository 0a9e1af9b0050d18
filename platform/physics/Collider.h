#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/TransformStamp.h"
#include "platform/runtime/WorldPlace.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>

class btCollisionShape;
class btRigidBody;

namespace rr {

class PhysicsWorld;

// The shape of an object for physics. On its own a collider is static level geometry (it
// follows its object if a script moves it; for something that moves all the time and pushes
// cars, use a kinematic RigidBody). With a RigidBody on the same object it is part of that
// body's shape; with a Trigger, part of the trigger's volume. The fields are read when the
// collider joins the world, that is when its object becomes active: set them in the scene
// set-up (inside Runtime::beginBuild/endBuild, which is where scene builders run).
class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    glm::vec3 center{0.0f}; // offset of the shape in the object's space
    float friction = 0.8f;
    float bounciness = 0.0f; // Bullet's restitution; tracks keep 0 so cars land dead

    // A new Bullet shape of this collider at the given world scale; the caller owns it.
    virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const = 0;
    // A concave shape (a triangle mesh) can be static geometry or a trigger volume only.
    virtual bool convex() const { return true; }
    // It is in the world as static geometry.
    bool isStatic() const { return world != nullptr; }

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    void joinStatic(PhysicsWorld& into);
    void leaveStatic();
    void followObject();

    bool enlisted = false; // between onEnable and onDisable
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
    glm::vec3 placedAt{0.0f};
    glm::quat placedAs{1.0f, 0.0f, 0.0f, 0.0f};
    TransformStamp placedFrom;
    WorldPlace placeOf; // its object's world place, as it follows it
};

} // namespace rr
