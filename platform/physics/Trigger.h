#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/TransformStamp.h"
#include "platform/runtime/WorldPlace.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

class btCollisionShape;
class btCompoundShape;
class btGhostObject;

namespace rr {

class Collider;
class PhysicsWorld;
class RigidBody;

// Makes the colliders of its object a trigger volume (a Bullet ghost object) instead of solid
// geometry. When a car's body starts or stops overlapping it, every enabled script on both
// objects gets onTriggerEnter / onTriggerExit with the other object (its name and tag tell the
// zones apart). Bullet has no such callbacks: the world compares each tick's overlaps with the
// last tick's. Only cars are seen, never the ground or a wheel ray, and a raycast car's wheels
// are not colliders: make a volume tall enough to meet the chassis (2 m or more above the
// road). A trigger that is deactivated or destroyed leaves the world at once and reports
// nothing more, not even a leave; active again, it reports an enter for a car already in it.
// The trigger follows its object, so a spinning or moving pickup needs nothing else.
class Trigger : public Component {
  public:
    Trigger();
    ~Trigger() override;

    bool inWorld() const { return world != nullptr; }
    // The car bodies inside it after the last tick.
    const std::vector<RigidBody*>& overlapping() const { return inside; }

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    void rebuild(PhysicsWorld& into, const std::vector<Collider*>& colliders);
    void leave();
    void followObject();
    // Fills `found` (emptied first) with the car bodies inside it now.
    void findOverlaps(PhysicsWorld& in, std::vector<RigidBody*>& found) const;

    bool enlisted = false;
    PhysicsWorld* world = nullptr;
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btGhostObject> ghost;
    std::vector<RigidBody*> inside;
    glm::vec3 placedAt{0.0f};
    glm::quat placedAs{1.0f, 0.0f, 0.0f, 0.0f};
    TransformStamp placedFrom;
    WorldPlace placeOf; // its object's world place, as it follows it
};

} // namespace rr
