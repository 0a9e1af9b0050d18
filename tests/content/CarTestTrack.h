#pragma once

#include "content/CarModels.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Mesh.h"
#include "platform/runtime/Runtime.h"
#include "platform/vehicle/VehicleController.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>

namespace rr::test {

// The game's tuning of a car: what the race sets on its controller.
struct Tuning {
    float topSpeed;
    float engineTorque;
    float maxSteerAngle;
};

inline constexpr Tuning firstRun{100.0f, 20000.0f, 32.0f};
inline constexpr Tuning fullyUpgraded{160.0f, 28000.0f, 50.0f};

// A long flat strip (top at y = 0) with one of the game's cars built for racing, standing at
// rest on its wheels at the origin facing +z.
struct CarTestTrack {
    static constexpr float frameSeconds = 1.0f / 60.0f;

    explicit CarTestTrack(int index, Tuning tuning = firstRun, float stripWidth = 2000.0f) {
        SceneObject& ground = rt.activeScene().create("Ground");
        ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
        ground.add<BoxCollider>(glm::vec3(stripWidth, 1.0f, 4000.0f));
        rt.beginBuild();
        car = &rt.activeScene().create("Car" + std::to_string(index));
        car->setTag(VehicleController::playerTag);
        car->transform().localPosition = {0.0f, CarModels::rideHeight(index), 0.0f};
        CarModels::build(*car, index, CarModels::Use::Race);
        drive = car->get<VehicleController>();
        drive->topSpeed = tuning.topSpeed;
        drive->engineTorque = tuning.engineTorque;
        drive->maxSteerAngle = tuning.maxSteerAngle;
        rt.endBuild();
    }

    // A wedge ramp of the given height, rising along +z, its low end at z = `from`.
    void addRamp(float from, float height, float length, float width = 6.0f) {
        SceneObject& ramp = rt.activeScene().create("Ramp");
        ramp.transform().localPosition = {0.0f, height * 0.5f, from + length * 0.5f};
        ramp.add<MeshCollider>(std::make_shared<Mesh>(Mesh::wedge({width, height, length})));
    }

    void frame() { rt.frame(frameSeconds); }
    void run(float seconds) {
        const int frames = static_cast<int>(seconds / frameSeconds + 0.5f);
        for (int i = 0; i < frames; ++i)
            frame();
    }
    // Frames until `done` holds or `limit` seconds passed; the game time it took.
    float runUntil(const std::function<bool()>& done, float limit) {
        const double start = rt.clock().time();
        while (!done() && rt.clock().time() - start < limit)
            frame();
        return static_cast<float>(rt.clock().time() - start);
    }

    glm::vec3 position() const { return car->transform().position(); }
    glm::vec3 up() const { return car->transform().rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

    Runtime rt;
    PhysicsWorld& world = PhysicsWorld::of(rt);
    SceneObject* car = nullptr;
    VehicleController* drive = nullptr;
};

} // namespace rr::test
