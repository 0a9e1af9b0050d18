#pragma once

#include "platform/runtime/SceneObject.h"

#include <glm/glm.hpp>

namespace rr {

// What a Bullet collision object's user pointer points at, kept in its user index.
enum class PhysicsOwner : int { None = 0, Collider = 1, RigidBody = 2, Trigger = 3 };

// An object destroyed this frame, or under one that is, stays in memory until the frame ends;
// physics treats it as gone at once so that it never meets or reports anything again.
inline bool beingDestroyed(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o->destroyed())
            return true;
    return false;
}

// Whether the object's physics components belong in the world now.
inline bool presentInWorld(const SceneObject& object) {
    return object.activeInHierarchy() && !beingDestroyed(object);
}

// The object's scale in the world, parents included; shapes are built at this size.
inline glm::vec3 worldScale(const SceneObject& object) {
    const glm::mat4 m = object.transform().worldMatrix();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
            glm::length(glm::vec3(m[2]))};
}

} // namespace rr
