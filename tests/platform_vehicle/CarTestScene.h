#pragma once

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Runtime.h"
#include "platform/vehicle/VehicleController.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <string>

namespace rr::test {

// A runtime with a large flat ground (top at y = 0) and car 0 built the way the game builds
// its cars, resting on its wheels at the origin facing +z.
struct CarTestScene {
    static constexpr float frameSeconds = 1.0f / 60.0f;

    Runtime rt;
    PhysicsWorld& world = PhysicsWorld::of(rt);
    SceneObject& ground = makeGround();
    SceneObject& car = makeCar("Car0", {0.0f, 0.7f, 0.0f});
    VehicleController& drive = *car.get<VehicleController>();
    RigidBody& body = *car.get<RigidBody>();

    SceneObject& makeGround() {
        SceneObject& g = rt.activeScene().create("Ground");
        g.transform().localPosition = {0.0f, -0.5f, 0.0f};
        g.add<BoxCollider>(glm::vec3(2000.0f, 1.0f, 2000.0f));
        return g;
    }

    SceneObject& makeCar(const std::string& name, const glm::vec3& at,
                         const glm::quat& facing = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        rt.beginBuild();
        SceneObject& c = rt.activeScene().create(name);
        c.setTag(VehicleController::playerTag);
        c.transform().localPosition = at;
        c.transform().localRotation = facing;
        c.add<BoxCollider>(glm::vec3(1.8f, 0.7f, 4.2f));
        c.add<RigidBody>(1000.0f).setCenterOfMass({0.0f, -0.35f, 0.0f});
        VehicleController& v = c.add<VehicleController>(VehicleSetup::standard());
        v.topSpeed = 100.0f;
        v.maxSteerAngle = 32.0f;
        v.engineTorque = 20000.0f;
        rt.endBuild();
        return c;
    }

    void frame() { rt.frame(frameSeconds); }

    void run(float seconds) {
        const int frames = static_cast<int>(seconds / frameSeconds + 0.5f);
        for (int i = 0; i < frames; ++i)
            frame();
    }

    // Runs frames until `done` holds or `limit` seconds of game time passed; returns the game
    // time it took (or the limit).
    float runUntil(const std::function<bool()>& done, float limit) {
        const double start = rt.clock().time();
        while (!done() && rt.clock().time() - start < limit)
            frame();
        return static_cast<float>(rt.clock().time() - start);
    }

    glm::vec3 up() const { return car.transform().rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }
};

} // namespace rr::test
