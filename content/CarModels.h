#pragma once

#include "platform/vehicle/VehicleSetup.h"

#include <glm/glm.hpp>

#include <string_view>

namespace rr {

class SceneObject;

// The game's ten cars, from a small city car (0) up to a supercar (9): their look (each its
// own outline, made by CarBodyMesh) and their physical data. The scene code wraps a build in a
// template and adds the game's scripts (paint, triggers); the race sets the game's tuning (top
// speed, torque, steer) on the VehicleController afterwards.
class CarModels {
  public:
    static constexpr int count = 10;

    // Showroom: display only, no physics. Race: a drivable car (collider, rigid body,
    // VehicleController with the car's set-up, an autopilot that starts disabled, and
    // BrakeLights on its tail lamps).
    enum class Use { Showroom, Race };

    // Fills an empty object with car `index`: a child "Body" whose MeshRenderer's material slot
    // 0 is the paint in the car's default colour, the cabin, lights and four wheels. An index
    // outside 0..count-1 builds the nearest car and says so in the log, so a damaged stored
    // choice still shows a car.
    static void build(SceneObject& car, int index, Use use);
    // The paint a car wears until the player repaints it (the body material's first colour).
    static glm::vec4 defaultPaint(int index);
    // The object whose renderer's slot 0 is the paint, or null when `car` holds no built car.
    static SceneObject* paintedBody(SceneObject& car);

    // The car's display name, mass (kg) and vehicle set-up as the race builds them.
    static std::string_view name(int index);
    static float mass(int index);
    static VehicleSetup setup(int index);
    // Where the follow camera sits behind (distance) and above (height) the car.
    static glm::vec2 camera(int index);
    // How high the car's origin stands above flat ground when it rests on its wheels: where a
    // showroom or a spawn point puts it.
    static float rideHeight(int index);
    // The index that build() uses for a requested index.
    static int valid(int index);
};

} // namespace rr
