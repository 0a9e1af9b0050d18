/*
 * Gives the physics tests a small world to work in: boxes are added with box, and run moves the
 * runtime on in fixed frames of 1/60 s.
 */
#pragma once

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Runtime.h"

#include <glm/glm.hpp>

#include <string>

namespace rr::test {

// A runtime with a flat static floor whose top is at y = 0, and helpers to add boxes.
struct PhysicsTestScene {
    static constexpr float frameSeconds = 1.0f / 60.0f;

    // Must stay above world, which is initialised from it.
    Runtime rt;
    PhysicsWorld& world = PhysicsWorld::of(rt);

    PhysicsTestScene() {
        SceneObject& floor = rt.activeScene().create("Floor");
        floor.transform().localPosition = {0.0f, -0.5f, 0.0f};
        floor.add<BoxCollider>(glm::vec3(400.0f, 1.0f, 400.0f));
    }

    SceneObject& box(const std::string& name, const glm::vec3& at, const glm::vec3& size,
                     float mass) {
        SceneObject& o = rt.activeScene().create(name);
        o.transform().localPosition = at;
        o.add<BoxCollider>(size);
        o.add<RigidBody>(mass);
        return o;
    }

    void run(float seconds) {
        // Rounds to the nearest frame, so that 0.25 s gives 15 frames even if the division lands
        // just below 15.
        const int frames = static_cast<int>(seconds / frameSeconds + 0.5f);
        for (int i = 0; i < frames; ++i)
            rt.frame(frameSeconds);
    }
};

} // namespace rr::test
