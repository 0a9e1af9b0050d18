#pragma once

#include "platform/physics/PhysicsStepListener.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/vehicle/UprightRecovery.h"
#include "platform/vehicle/VehicleInput.h"
#include "platform/vehicle/VehicleSetup.h"

#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class btRaycastVehicle;

namespace rr {

class PhysicsWorld;
class RigidBody;
class Runtime;
class WheelRaycaster;

// Who writes a car's input record at the moment; the others leave it alone.
enum class InputSource { Controls, Autopilot, Script };

// The per-car vehicle controller, on Bullet's raycast vehicle: a box body carried by four
// suspension rays, with drive, brakes and steering from the car's input record.
//
// Building a drivable car from scratch (in a scene builder, or inside
// Runtime::beginBuild/endBuild when a race creates one), components in this order:
//
//     SceneObject& car = scene.create("Car0");
//     car.setTag(VehicleController::playerTag);          // the player's car
//     car.add<BoxCollider>(glm::vec3(1.8f, 0.7f, 4.2f)); // the body: the only solid part
//     RigidBody& body = car.add<RigidBody>(1000.0f);      // kg
//     body.setCenterOfMass({0.0f, -0.35f, 0.0f});         // low, at the floor of the body
//     VehicleController& drive = car.add<VehicleController>(VehicleSetup::standard());
//     drive.setup.wheels[0].visual = &car.addChild("WheelFL"); // optional wheel meshes
//     drive.topSpeed = 100.0f; drive.maxSteerAngle = 32.0f; drive.engineTorque = 20000.0f;
//
// The body is put on the Car physics layer (cars alone enter triggers). The controller reads
// `setup` when it first drives (and after rebuildWheels()); everything else at every tick.
// Put the car's origin at the middle of its body, the wheel mounts inside the body's lower
// half and the body's floor well above the ground at rest (the standard set-up rides with the
// floor 0.3 m up and the origin 0.65 m up).
//
// Each tick: the engine starts by itself on a throttle press (not a throttle held on) if it
// was off; the brake stops the car, and held on for a moment at the standstill it shifts into
// reverse (raising the reverse flag) and drives backwards, and a throttle press shifts back
// (clearing it); the drive force follows the engine torque along the feel curve and is cut
// above the top speed; off the throttle the running engine holds the car back; the steer
// angle narrows with speed along the same curves. A disabled controller ignores its input and
// holds the brakes. A car that lies on its side or roof for 3 s is stood back on its wheels
// where it lies. While the body is kinematic (the race's revive) the car goes where its
// object is put and its wheels rest; made dynamic again, it starts at rest with its
// suspension reset.
class VehicleController : public Component, private PhysicsStepListener {
  public:
    static constexpr const char* playerTag = "Player";

    explicit VehicleController(VehicleSetup setup = VehicleSetup::standard());
    ~VehicleController() override;

    // The player's car: the active object tagged "Player" that has a vehicle controller.
    static VehicleController* findPlayer(const Runtime& runtime);

    // The game's tuning of this car, read at every tick.
    float topSpeed = 100.0f;       // km/h; above it the drive force is cut
    float maxSteerAngle = 32.0f;   // degrees at a standstill; it narrows with speed
    float engineTorque = 20000.0f; // the drive force follows it
    bool engineRunning = true;     // off: no drive until the next throttle press starts it
    float fuelInput = 0.0f;        // the throttle the engine gets; 0 while it is off

    VehicleSetup setup;
    VehicleInput input;
    InputSource inputSource = InputSource::Controls;
    // A driver takes the input record; handing it back clears it for the player's controls.
    void takeInput(InputSource source) { inputSource = source; }
    void releaseInput(InputSource source);

    // km/h along the car's nose, negative while it rolls backwards.
    float speed() const;
    // The reverse gear is in: the rear-view flag.
    bool reversing() const { return reverseGear; }
    // The steer angle (degrees) that a full steer input gives at this speed, and the angle of
    // the front wheels now.
    float steerLimit(float kmh) const;
    float steerAngle() const;
    int wheelsOnGround() const;
    RigidBody* body() const;
    // The raycast vehicle is built and in the world (the car's body is).
    bool driving() const { return inAction; }
    // Builds the wheels again from `setup` at the next tick.
    void rebuildWheels() { wheelsDirty = true; }

    // Hooks for the game. Each frame the controller is enabled, it reports its throttle input;
    // whenever the reverse gear goes in or out, the reverse flag. A report goes only to a
    // listener whose owner is still alive and not being destroyed.
    void reportThrottleTo(Component& owner, std::function<void(float throttle)> report);
    void reportReverseTo(Component& owner, std::function<void(bool reversing)> report);

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

  private:
    template <class T> struct Listener {
        Ref<Component> owner;
        std::function<void(T)> report;
    };

    void beforePhysicsStep(float seconds) override;
    void afterPhysicsStep(float seconds) override;
    bool attach();
    void detach();
    void build(RigidBody& rigid);
    void resetWheels();
    void shiftGear(const VehicleInput& in, float kmh, float seconds);
    float driveForce(float pedal, float kmh) const;
    float engineHoldBack(float kmh) const;
    void applyWheels(float drive, float brake, float coast, float seconds);
    void steadyInTheAir(RigidBody& rigid, float seconds);
    void showWheels();
    void standUp(RigidBody& rigid);
    template <class T> static void notify(std::vector<Listener<T>>& listeners, T value);

    PhysicsWorld* world = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    const void* builtFor = nullptr;
    bool inAction = false;
    bool wheelsDirty = true;
    std::uint32_t seenTeleports = 0;
    std::vector<glm::quat> visualBase;
    float steerInput = 0.0f;
    bool reverseGear = false;
    float braceTime = 0.0f;       // how long the brake has held the car at a standstill
    bool throttleWasDown = false; // at the last tick: a press is a change to down
    bool reportedReverse = false;
    UprightRecovery recovery;
    std::vector<Listener<float>> throttleListeners;
    std::vector<Listener<bool>> reverseListeners;
    mutable Ref<RigidBody> knownBody; // asked for several times a tick
};

} // namespace rr
