#include "content/CarModels.h"

#include "content/BrakeLights.h"
#include "content/CarBodyMesh.h"

#include "platform/app/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/SceneObject.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/VehicleController.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>

namespace rr {

namespace {

using Wing = CarBodyMesh::Wing;
using Extra = CarBodyMesh::Extra;
using Lamps = CarBodyMesh::Lamps;
using TailLamps = CarBodyMesh::TailLamps;

// One car: its look and its physical data. Lengths in metres in the car's space (x right,
// y up, z forward), the origin at the middle of the body box, which is also the collider.
struct CarRow {
    const char* name;
    glm::vec4 paint;
    glm::vec3 body;   // width, height, length of the lower body: the solid part
    float noseLength; // the bonnet slopes down to the nose over this length
    float tailLength; // the boot slopes down to the tail over this length
    glm::vec3 cabin;  // width, height, length of the glasshouse on top of the body
    float cabinZ;     // centre of the cabin along the car (forward is +z)
    float screenRake; // length of the sloping windscreen in front of the cabin
    Wing wing;
    Extra extra;
    float mass; // kg
    float wheelRadius;
    float wheelWidth;
    float frontAxle; // z of the front and rear wheel mounts
    float rearAxle;
    float suspensionRest;
    float suspensionStiffness;
    float cameraDistance;
    float cameraHeight;
};

// From the small city car up to the supercar: lower, wider and longer as they climb, with
// bigger wheels, but all of one mass and suspension family so that every car keeps the feel
// the vehicle package is tuned for.
// clang-format off
const std::array<CarRow, CarModels::count> carTable{{
    //name        paint                           body                 nose  tail  cabin               cabinZ screen wing        extra              mass    r     width front  rear   rest  stiff cam   camH
    {"Pico",      {0.95f, 0.78f, 0.10f, 1.0f},    {1.60f, 0.66f, 3.20f}, 0.35f, 0.10f, {1.46f, 0.62f, 1.80f}, -0.30f, 0.45f, Wing::None, Extra::None,      900.0f, 0.30f, 0.20f, 1.05f, -1.00f, 0.30f, 22.0f, 5.4f, 2.1f},
    {"Hatch",     {0.20f, 0.55f, 0.95f, 1.0f},    {1.70f, 0.64f, 3.70f}, 0.50f, 0.15f, {1.52f, 0.58f, 2.10f}, -0.35f, 0.50f, Wing::Lip,  Extra::None,      950.0f, 0.32f, 0.21f, 1.22f, -1.15f, 0.30f, 22.0f, 5.6f, 2.1f},
    {"Saloon",    {0.80f, 0.10f, 0.12f, 1.0f},    {1.78f, 0.62f, 4.40f}, 0.70f, 0.45f, {1.56f, 0.54f, 2.00f}, -0.15f, 0.60f, Wing::None, Extra::None,     1000.0f, 0.33f, 0.22f, 1.45f, -1.35f, 0.30f, 22.0f, 6.0f, 2.2f},
    {"Hauler",    {0.36f, 0.42f, 0.20f, 1.0f},    {1.86f, 0.74f, 4.60f}, 0.60f, 0.05f, {1.70f, 0.66f, 1.50f},  0.35f, 0.45f, Wing::None, Extra::PickupBed,1100.0f, 0.38f, 0.26f, 1.55f, -1.40f, 0.34f, 24.0f, 6.4f, 2.5f},
    {"Coupe",     {0.92f, 0.92f, 0.94f, 1.0f},    {1.80f, 0.58f, 4.20f}, 0.80f, 0.40f, {1.48f, 0.48f, 1.70f}, -0.30f, 0.70f, Wing::Lip,  Extra::None,     1000.0f, 0.34f, 0.23f, 1.40f, -1.30f, 0.28f, 23.0f, 6.0f, 2.1f},
    {"Brute",     {0.12f, 0.14f, 0.18f, 1.0f},    {1.90f, 0.62f, 4.70f}, 0.60f, 0.30f, {1.56f, 0.48f, 1.70f}, -0.55f, 0.65f, Wing::Lip,  Extra::Stripes,  1100.0f, 0.36f, 0.27f, 1.60f, -1.45f, 0.28f, 24.0f, 6.4f, 2.2f},
    {"Rally",     {0.42f, 0.16f, 0.70f, 1.0f},    {1.80f, 0.62f, 4.10f}, 0.60f, 0.30f, {1.52f, 0.54f, 1.90f}, -0.25f, 0.60f, Wing::High, Extra::RallyBar, 1050.0f, 0.36f, 0.24f, 1.35f, -1.30f, 0.36f, 22.0f, 6.0f, 2.3f},
    {"Tourer",    {0.02f, 0.50f, 0.55f, 1.0f},    {1.94f, 0.56f, 4.60f}, 1.00f, 0.50f, {1.50f, 0.44f, 1.80f}, -0.35f, 0.80f, Wing::Lip,  Extra::Intakes,  1100.0f, 0.36f, 0.26f, 1.55f, -1.45f, 0.26f, 25.0f, 6.4f, 2.1f},
    {"Viper",     {0.55f, 0.85f, 0.10f, 1.0f},    {1.92f, 0.52f, 4.30f}, 1.10f, 0.40f, {1.40f, 0.40f, 1.50f}, -0.35f, 0.80f, Wing::High, Extra::Intakes,  1050.0f, 0.35f, 0.27f, 1.45f, -1.35f, 0.25f, 26.0f, 6.2f, 2.0f},
    {"Apex",      {0.98f, 0.40f, 0.05f, 1.0f},    {2.04f, 0.48f, 4.50f}, 1.40f, 0.50f, {1.36f, 0.36f, 1.60f}, -0.10f, 0.90f, Wing::High, Extra::Intakes,  1050.0f, 0.36f, 0.30f, 1.50f, -1.40f, 0.24f, 27.0f, 6.6f, 2.0f},
}};
// clang-format on

// What only the eye sees: how far the bonnet and boot fall, the rear window's length (long on
// the fastbacks), how rounded the shoulders are and how far the side windows lean in, and the
// lamps. Each car its own outline: the tall city car, the hatchbacks' short tails, the
// saloon's boot, the pickup's cab, the coupes' and supercars' long glass and low noses.
struct CarLook {
    float noseDrop;
    float tailDrop;
    float rearRake;
    float roundness;
    float tumblehome;
    Lamps lamps;
    TailLamps tailLamps;
};

// clang-format off
const std::array<CarLook, CarModels::count> lookTable{{
    //noseDrop tailDrop rearRake round tumble lamps         tail lamps
    {0.30f,    0.12f,   0.22f,   0.95f, 0.10f, Lamps::Round, TailLamps::Tall},  // Pico
    {0.36f,    0.14f,   0.40f,   0.60f, 0.12f, Lamps::Slim,  TailLamps::Tall},  // Hatch
    {0.40f,    0.22f,   0.55f,   0.45f, 0.13f, Lamps::Slim,  TailLamps::Pair},  // Saloon
    {0.22f,    0.04f,   0.20f,   0.25f, 0.05f, Lamps::Round, TailLamps::Tall},  // Hauler
    {0.46f,    0.30f,   1.05f,   0.70f, 0.16f, Lamps::Slim,  TailLamps::Pair},  // Coupe
    {0.30f,    0.18f,   0.60f,   0.20f, 0.10f, Lamps::Round, TailLamps::Bar},   // Brute
    {0.34f,    0.12f,   0.40f,   0.50f, 0.12f, Lamps::Round, TailLamps::Tall},  // Rally
    {0.50f,    0.36f,   1.40f,   0.85f, 0.17f, Lamps::Slim,  TailLamps::Bar},   // Tourer
    {0.56f,    0.30f,   1.00f,   0.55f, 0.18f, Lamps::Slim,  TailLamps::Bar},   // Viper
    {0.62f,    0.36f,   1.50f,   0.80f, 0.20f, Lamps::Slim,  TailLamps::Bar},   // Apex
}};
// clang-format on

const CarRow& rowOf(int index) {
    return carTable[static_cast<std::size_t>(CarModels::valid(index))];
}

// The solid part of the car is its body box less a belly: the lower part of the body is for
// show, so the foot of a ramp taken fast, or a hard landing, does not catch the car's floor
// and throw it sideways off a narrow track. Where it does touch the ground or a wall it
// slides rather than grabs; the tyres do the gripping.
constexpr float bellyShare = 0.3f;
constexpr float bodyFriction = 0.1f;

glm::vec3 solidSize(const CarRow& r) {
    return {r.body.x, r.body.y * (1.0f - bellyShare), r.body.z};
}

glm::vec3 solidCentre(const CarRow& r) {
    return {0.0f, r.body.y * bellyShare * 0.5f, 0.0f};
}

// The wheel's place at rest: the suspension sags g / (4 k) under the car's weight.
float restingSag(const CarRow& r) {
    return 9.81f / (4.0f * r.suspensionStiffness);
}

// Inside the body's lower half, where the standard car has its mounts.
float mountHeight(const CarRow& r) {
    return -r.body.y * 0.15f;
}

// The tyres stand a little proud of the body, so they show from behind, where the race camera
// sits.
float trackHalf(const CarRow& r) {
    return r.body.x * 0.5f - r.wheelWidth * 0.5f + 0.08f;
}

CarBodyMesh::Shape shapeOf(std::size_t index) {
    const CarRow& r = carTable[index];
    const CarLook& l = lookTable[index];
    return {r.body,        r.noseLength, r.tailLength,
            l.noseDrop,    l.tailDrop,   r.cabin,
            r.cabinZ,      r.screenRake, l.rearRake,
            l.roundness,   l.tumblehome, r.wing,
            r.extra,       l.lamps,      l.tailLamps,
            r.wheelRadius, r.wheelWidth, r.frontAxle,
            r.rearAxle,    trackHalf(r), mountHeight(r) - (r.suspensionRest - restingSag(r))};
}

struct CarMeshes {
    std::shared_ptr<const Mesh> body;
    std::shared_ptr<const Mesh> wheel;
};

// Meshes are shared by every copy of a car; only materials are per copy, so repainting one
// car never repaints another. A car's are built the first time it is shown: a race or the city
// shows one or a few of the ten, and all ten hold over a megabyte.
const CarMeshes& meshesOf(int index) {
    static std::array<CarMeshes, CarModels::count> meshes;
    static std::array<std::once_flag, CarModels::count> built;
    const auto i = static_cast<std::size_t>(CarModels::valid(index));
    std::call_once(built[i], [i] {
        meshes[i].body = std::make_shared<const Mesh>(CarBodyMesh::body(shapeOf(i)));
        meshes[i].wheel = std::make_shared<const Mesh>(CarBodyMesh::wheel(shapeOf(i)));
    });
    return meshes[i];
}

std::shared_ptr<Material> material(std::string name, const glm::vec4& color, float shininess,
                                   bool unlit = false) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    m->shininess = shininess;
    m->unlit = unlit;
    return m;
}

void addBody(SceneObject& car, int index) {
    const CarRow& r = rowOf(index);
    SceneObject& body = car.addChild("Body");
    auto& renderer = body.add<MeshRenderer>();
    renderer.mesh = meshesOf(index).body;
    renderer.castsShadow = true;
    renderer.materials = {
        material("Paint", r.paint, 0.6f),
        material("Glass", {0.08f, 0.11f, 0.15f, 1.0f}, 0.9f),
        material("Trim", {0.07f, 0.07f, 0.08f, 1.0f}, 0.1f),
        material("HeadLight", {1.0f, 0.97f, 0.85f, 1.0f}, 0.0f, true),
        material("TailLight", BrakeLights::dim, 0.0f, true),
        material("Stripe", {0.93f, 0.93f, 0.93f, 1.0f}, 0.6f),
    };
}

const char* const wheelNames[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};

void addWheels(SceneObject& car, int index, VehicleSetup& setup) {
    const CarRow& r = rowOf(index);
    auto tyre = material("Tyre", {0.05f, 0.05f, 0.05f, 1.0f}, 0.05f);
    auto rim = material("Rim", {0.62f, 0.63f, 0.66f, 1.0f}, 0.8f);
    const std::size_t shown = std::min(setup.wheels.size(), std::size(wheelNames));
    for (std::size_t i = 0; i < shown; ++i) {
        VehicleSetup::Wheel& w = setup.wheels[i];
        SceneObject& wheel = car.addChild(wheelNames[i]);
        wheel.transform().localPosition =
            w.mount - glm::vec3(0, r.suspensionRest - restingSag(r), 0);
        auto& renderer = wheel.add<MeshRenderer>();
        renderer.mesh = meshesOf(index).wheel;
        renderer.materials = {tyre, rim};
        w.visual = &wheel;
    }
}

void addDriving(SceneObject& car, int index, VehicleSetup setup) {
    const CarRow& r = rowOf(index);
    car.add<BoxCollider>(solidSize(r), solidCentre(r)).friction = bodyFriction;
    // The centre of mass at the floor of the body keeps the car on its wheels over ramps.
    car.add<RigidBody>(r.mass).setCenterOfMass({0.0f, -r.body.y * 0.5f, 0.0f});
    car.add<VehicleController>(std::move(setup));
    car.add<Autopilot>().setEnabled(false);
    SceneObject* body = CarModels::paintedBody(car);
    car.add<BrakeLights>(body->get<MeshRenderer>()->materials[CarBodyMesh::TailLight]);
}

} // namespace

int CarModels::valid(int index) {
    return std::clamp(index, 0, count - 1);
}

void CarModels::build(SceneObject& car, int index, Use use) {
    if (index != valid(index))
        Log::warn("CarModels: no car ", index, "; building car ", valid(index));
    addBody(car, index);
    VehicleSetup wheels = setup(index);
    addWheels(car, index, wheels);
    if (use == Use::Race)
        addDriving(car, index, std::move(wheels));
}

glm::vec4 CarModels::defaultPaint(int index) {
    return rowOf(index).paint;
}

SceneObject* CarModels::paintedBody(SceneObject& car) {
    SceneObject* body = car.findChild("Body");
    return body && body->get<MeshRenderer>() ? body : nullptr;
}

std::string_view CarModels::name(int index) {
    return rowOf(index).name;
}

float CarModels::mass(int index) {
    return rowOf(index).mass;
}

VehicleSetup CarModels::setup(int index) {
    const CarRow& r = rowOf(index);
    VehicleSetup s = VehicleSetup::standard();
    const float x = trackHalf(r);
    const float y = mountHeight(r);
    s.wheels = {
        {{-x, y, r.frontAxle}, true, true, {}},
        {{x, y, r.frontAxle}, true, true, {}},
        {{-x, y, r.rearAxle}, false, true, {}},
        {{x, y, r.rearAxle}, false, true, {}},
    };
    s.wheelRadius = r.wheelRadius;
    s.suspensionRest = r.suspensionRest;
    s.suspensionStiffness = r.suspensionStiffness;
    s.cameraDistance = r.cameraDistance;
    s.cameraHeight = r.cameraHeight;
    return s;
}

float CarModels::rideHeight(int index) {
    const CarRow& r = rowOf(index);
    return r.wheelRadius + r.suspensionRest - restingSag(r) - mountHeight(r);
}

glm::vec2 CarModels::camera(int index) {
    const CarRow& r = rowOf(index);
    return {r.cameraDistance, r.cameraHeight};
}

} // namespace rr
