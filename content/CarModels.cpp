#include "content/CarModels.h"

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
#include <string>

namespace rr {

namespace {

enum class Wing { None, Lip, High };
enum class Extra { None, Stripes, PickupBed, RallyBar, Intakes };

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

// Material slots of the body renderer: the paint is slot 0, as the paint scripts expect.
enum Slot { Paint, Glass, Trim, HeadLight, TailLight, Stripe, SlotCount };

const CarRow& rowOf(int index) {
    return carTable[static_cast<std::size_t>(CarModels::valid(index))];
}

glm::mat4 at(const glm::vec3& position, float yawDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    if (yawDegrees != 0.0f)
        m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    return m;
}

// Builds a mesh from pieces grouped by material slot, each slot one submesh in slot order.
class BodyMeshBuilder {
  public:
    void add(Slot slot, const Mesh& piece, const glm::mat4& where) {
        pieces[slot].push_back({piece, where});
    }
    Mesh finish() const {
        Mesh mesh;
        for (const auto& slotPieces : pieces) {
            bool first = true;
            for (const auto& [piece, where] : slotPieces) {
                mesh.append(piece, where, !first);
                first = false;
            }
        }
        return mesh;
    }

  private:
    struct Piece {
        Mesh mesh;
        glm::mat4 where;
    };
    std::array<std::vector<Piece>, SlotCount> pieces;
};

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

// How far the painted body reaches below the solid one.
constexpr float skirt = 0.14f;

float overhangWidth(const CarRow& r) {
    return r.body.x - 0.22f;
}

float bodyTop(const CarRow& r) {
    return r.body.y * 0.5f;
}

// The lower body in three parts: the deck between the slopes, the sloping bonnet and boot.
void addShell(BodyMeshBuilder& b, const CarRow& r) {
    const float half = r.body.z * 0.5f;
    const float lower = r.body.y * 0.55f;
    const float upper = r.body.y - lower;
    const float bottom = -r.body.y * 0.5f;
    // A slab below the slopes, reaching down past the solid body as sills and valances do, so
    // the car sits on its wheels rather than above them. Full width between the wheels, with
    // dark sills under it; the overhangs are narrower (the corners are rounded off), so the
    // tyres show past the bumpers from behind, where the race camera sits.
    const float lowY = bottom + (lower - skirt) * 0.5f;
    const float rear = r.rearAxle - r.wheelRadius - 0.05f;
    const float front = r.frontAxle + r.wheelRadius + 0.05f;
    b.add(Paint, Mesh::box({r.body.x, lower + skirt, front - rear}),
          at({0, lowY, (front + rear) * 0.5f}));
    b.add(Trim, Mesh::box({r.body.x + 0.02f, 0.06f, front - rear}),
          at({0, bottom - skirt + 0.02f, (front + rear) * 0.5f}));
    const float endWidth = overhangWidth(r);
    b.add(Paint, Mesh::box({endWidth, lower + skirt, half - front}),
          at({0, lowY, (half + front) * 0.5f}));
    b.add(Paint, Mesh::box({endWidth, lower + skirt, rear + half}),
          at({0, lowY, (rear - half) * 0.5f}));
    const float deckLength = r.body.z - r.noseLength - r.tailLength;
    const float deckZ = (r.tailLength - r.noseLength) * 0.5f;
    const float upperY = bottom + lower + upper * 0.5f;
    b.add(Paint, Mesh::box({r.body.x, upper, deckLength}), at({0, upperY, deckZ}));
    if (r.noseLength > 0.0f)
        b.add(Paint, Mesh::wedge({r.body.x, upper, r.noseLength}),
              at({0, upperY, half - r.noseLength * 0.5f}, 180.0f));
    if (r.tailLength > 0.0f)
        b.add(Paint, Mesh::wedge({r.body.x, upper, r.tailLength}),
              at({0, upperY, -half + r.tailLength * 0.5f}));
}

// Glass all round under a painted roof, with a raked windscreen and rear window.
void addCabin(BodyMeshBuilder& b, const CarRow& r) {
    const float base = bodyTop(r);
    const float roof = 0.07f;
    const float glassHeight = r.cabin.y - roof;
    b.add(Glass, Mesh::box({r.cabin.x, glassHeight, r.cabin.z}),
          at({0, base + glassHeight * 0.5f, r.cabinZ}));
    b.add(Paint, Mesh::box({r.cabin.x + 0.04f, roof, r.cabin.z + 0.04f}),
          at({0, base + glassHeight + roof * 0.5f, r.cabinZ}));
    const float front = r.cabinZ + r.cabin.z * 0.5f;
    b.add(Glass, Mesh::wedge({r.cabin.x, r.cabin.y, r.screenRake}),
          at({0, base + r.cabin.y * 0.5f, front + r.screenRake * 0.5f}, 180.0f));
    const float rear = r.cabinZ - r.cabin.z * 0.5f;
    const float rearRake = r.screenRake * 0.6f;
    b.add(Glass, Mesh::wedge({r.cabin.x, r.cabin.y, rearRake}),
          at({0, base + r.cabin.y * 0.5f, rear - rearRake * 0.5f}));
    // Door pillars in the paint, so the glasshouse reads as windows.
    for (float side : {-1.0f, 1.0f})
        b.add(Paint, Mesh::box({0.04f, glassHeight, 0.12f}),
              at({side * (r.cabin.x * 0.5f + 0.01f), base + glassHeight * 0.5f, r.cabinZ}));
}

void addLightsAndBumpers(BodyMeshBuilder& b, const CarRow& r) {
    const float half = r.body.z * 0.5f;
    const float bottom = -r.body.y * 0.5f;
    const float lightY = bottom + r.body.y * 0.42f;
    const float endWidth = overhangWidth(r);
    for (float side : {-1.0f, 1.0f}) {
        b.add(HeadLight, Mesh::box({0.34f, 0.12f, 0.04f}),
              at({side * (endWidth * 0.5f - 0.22f), lightY, half + 0.01f}));
        b.add(TailLight, Mesh::box({0.36f, 0.12f, 0.04f}),
              at({side * (endWidth * 0.5f - 0.22f), lightY, -half - 0.01f}));
    }
    for (float end : {half, -half})
        b.add(Trim, Mesh::box({endWidth + 0.04f, 0.16f, 0.12f}),
              at({0, bottom - skirt + 0.08f, end}));
    b.add(Trim, Mesh::box({r.body.x * 0.45f, 0.12f, 0.03f}), at({0, lightY, half + 0.005f}));
}

void addWing(BodyMeshBuilder& b, const CarRow& r) {
    const float back = -r.body.z * 0.5f + 0.18f;
    const float top = bodyTop(r);
    if (r.wing == Wing::Lip) {
        b.add(Paint, Mesh::wedge({r.body.x * 0.9f, 0.08f, 0.25f}), at({0, top + 0.04f, back}));
    } else if (r.wing == Wing::High) {
        for (float side : {-1.0f, 1.0f})
            b.add(Trim, Mesh::box({0.06f, 0.3f, 0.12f}),
                  at({side * r.body.x * 0.32f, top + 0.15f, back}));
        b.add(Paint, Mesh::box({r.body.x * 0.96f, 0.05f, 0.38f}), at({0, top + 0.32f, back}));
    }
}

void addExtra(BodyMeshBuilder& b, const CarRow& r) {
    const float top = bodyTop(r);
    const float half = r.body.z * 0.5f;
    switch (r.extra) {
    case Extra::None:
        break;
    case Extra::Stripes:
        // Twin stripes over the bonnet and boot.
        for (float side : {-0.18f, 0.18f})
            b.add(Stripe, Mesh::box({0.16f, 0.02f, r.body.z - r.noseLength - 0.1f}),
                  at({side, top + 0.01f, (r.tailLength - r.noseLength) * 0.5f}));
        break;
    case Extra::PickupBed: {
        // The open load bed behind the cab: a dark floor inside a painted rim.
        const float bedLength = half - (r.cabinZ - r.cabin.z * 0.5f) - 0.15f;
        const float bedZ = -half + 0.1f + bedLength * 0.5f;
        b.add(Trim, Mesh::box({r.body.x - 0.16f, 0.02f, bedLength}), at({0, top + 0.01f, bedZ}));
        for (float side : {-1.0f, 1.0f})
            b.add(Paint, Mesh::box({0.08f, 0.22f, bedLength}),
                  at({side * (r.body.x * 0.5f - 0.04f), top + 0.11f, bedZ}));
        b.add(Paint, Mesh::box({r.body.x, 0.22f, 0.08f}), at({0, top + 0.11f, -half + 0.04f}));
        break;
    }
    case Extra::RallyBar:
        // Spot lights on a bar over the windscreen.
        b.add(Trim, Mesh::box({r.cabin.x * 0.8f, 0.05f, 0.08f}),
              at({0, top + r.cabin.y + 0.03f, r.cabinZ + r.cabin.z * 0.5f - 0.05f}));
        for (float x : {-0.45f, -0.15f, 0.15f, 0.45f})
            b.add(HeadLight, Mesh::cylinder(0.07f, 0.06f, 12),
                  glm::rotate(
                      at({x * r.cabin.x, top + r.cabin.y + 0.09f, r.cabinZ + r.cabin.z * 0.5f}),
                      glm::radians(90.0f), glm::vec3(1, 0, 0)));
        break;
    case Extra::Intakes:
        // Dark side intakes ahead of the rear wheels and a bonnet vent.
        for (float side : {-1.0f, 1.0f})
            b.add(
                Trim, Mesh::box({0.03f, r.body.y * 0.35f, 0.6f}),
                at({side * (r.body.x * 0.5f + 0.005f), 0.0f, r.rearAxle + r.wheelRadius + 0.45f}));
        b.add(Trim, Mesh::box({r.body.x * 0.35f, 0.02f, 0.4f}),
              at({0, top + 0.01f, half - r.noseLength - 0.3f}));
        break;
    }
}

Mesh bodyMesh(const CarRow& r) {
    BodyMeshBuilder b;
    addShell(b, r);
    addCabin(b, r);
    addLightsAndBumpers(b, r);
    addWing(b, r);
    addExtra(b, r);
    return b.finish();
}

// A tyre with its axle along x and a lighter rim on each face.
Mesh wheelMesh(const CarRow& r) {
    const glm::mat4 axleAlongX = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 0, 1});
    Mesh mesh;
    mesh.append(Mesh::cylinder(r.wheelRadius, r.wheelWidth, 20), axleAlongX);
    mesh.append(Mesh::cylinder(r.wheelRadius * 0.58f, r.wheelWidth + 0.02f, 14), axleAlongX);
    return mesh;
}

struct CarMeshes {
    std::shared_ptr<const Mesh> body;
    std::shared_ptr<const Mesh> wheel;
};

// Meshes are shared by every copy of a car; only materials are per copy, so repainting one
// car never repaints another.
const CarMeshes& meshesOf(int index) {
    static const std::array<CarMeshes, CarModels::count> meshes = [] {
        std::array<CarMeshes, CarModels::count> all;
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i].body = std::make_shared<const Mesh>(bodyMesh(carTable[i]));
            all[i].wheel = std::make_shared<const Mesh>(wheelMesh(carTable[i]));
        }
        return all;
    }();
    return meshes[static_cast<std::size_t>(CarModels::valid(index))];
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
        material("TailLight", {0.85f, 0.05f, 0.05f, 1.0f}, 0.0f, true),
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
