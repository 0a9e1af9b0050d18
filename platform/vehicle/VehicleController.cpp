#include "platform/vehicle/VehicleController.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/ObjectState.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Runtime.h"
#include "platform/vehicle/WheelRaycaster.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
constexpr float pedalPressed = 0.1f;
constexpr float shiftSpeed = 2.0f; // km/h: slower than this counts as standing for a gear change
constexpr float kmhPerMs = 3.6f;
const glm::vec3 sky{0.0f, 1.0f, 0.0f};
const glm::vec3 nose{0.0f, 0.0f, 1.0f};
} // namespace

VehicleController::VehicleController(VehicleSetup setup) : setup(std::move(setup)) {}

VehicleController::~VehicleController() {
    detach();
    // onDestroy() clears the world pointer, so this unregisters only when the controller goes
    // without that call.
    if (world)
        world->removeListener(*this);
}

namespace {
struct PlayerLookup {};
} // namespace

VehicleController* VehicleController::findPlayer(const Runtime& runtime) {
    // The cameras, the HUD and the controls each ask every frame; the answer only changes
    // when objects do.
    return runtime.remembered<PlayerLookup, VehicleController>([&runtime]() -> VehicleController* {
        // Tagged objects without a controller are passed over; the first one that has a controller
        // wins.
        for (SceneObject* o : runtime.findAllWithTag(playerTag))
            if (auto* controller = o->get<VehicleController>())
                return controller;
        return nullptr;
    });
}

// Only the source that holds the input can give it up, so a late release from another changes
// nothing. Clearing the input keeps its last pedals from staying pressed.
void VehicleController::releaseInput(InputSource source) {
    if (inputSource != source)
        return;
    inputSource = InputSource::Controls;
    input = {};
}

RigidBody* VehicleController::body() const {
    // Components are added, never taken away one by one: the first body found stays the first.
    if (RigidBody* known = knownBody.get())
        return known;
    RigidBody* found = object().get<RigidBody>();
    // A failed search stores null, so the next call looks again until a body exists.
    knownBody = found;
    return found;
}

float VehicleController::speed() const {
    const RigidBody* rigid = body();
    if (!rigid || !rigid->inWorld())
        return 0.0f;
    // Only the part of the velocity along the nose counts: 10 m/s forwards gives 36 km/h,
    // reversing is negative and a pure sideways slide is 0.
    return glm::dot(rigid->velocity(), object().transform().rotation() * nose) * kmhPerMs;
}

float VehicleController::steerLimit(float kmh) const {
    return maxSteerAngle * setup.steerShare(kmh);
}

float VehicleController::steerAngle() const {
    // The wheel list can change before the next tick rebuilds the vehicle; until the counts match,
    // an index could mean different wheels in the two.
    if (!vehicle || static_cast<std::size_t>(vehicle->getNumWheels()) != setup.wheels.size())
        return 0.0f;
    for (int i = 0; i < vehicle->getNumWheels(); ++i)
        if (setup.wheels[static_cast<std::size_t>(i)].steered)
            return glm::degrees(vehicle->getWheelInfo(i).m_steering);
    return 0.0f;
}

int VehicleController::wheelsOnGround() const {
    if (!vehicle)
        return 0;
    int count = 0;
    for (int i = 0; i < vehicle->getNumWheels(); ++i)
        if (vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact)
            ++count;
    return count;
}

void VehicleController::reportThrottleTo(Component& owner, std::function<void(float)> report) {
    throttleListeners.push_back({Ref<Component>(&owner), std::move(report)});
}

void VehicleController::reportReverseTo(Component& owner, std::function<void(bool)> report) {
    reverseListeners.push_back({Ref<Component>(&owner), std::move(report)});
}

template <class T> void VehicleController::notify(std::vector<Listener<T>>& listeners, T value) {
    std::erase_if(listeners, [](const Listener<T>& l) { return !l.owner; });
    // A report may add listeners or destroy things, so it works on a copy.
    const std::vector<Listener<T>> now = listeners;
    for (const Listener<T>& l : now) {
        // Looked up again for each report, since an earlier one in this loop may have destroyed
        // this owner.
        Component* owner = l.owner.get();
        if (owner && !beingDestroyed(owner->object()))
            l.report(value);
    }
}

void VehicleController::onCreate() {
    world = &PhysicsWorld::of(runtime());
    world->addListener(*this);
    if (RigidBody* rigid = body())
        rigid->setLayer(PhysicsLayer::Car);
}

void VehicleController::onDestroy() {
    detach();
    if (world)
        world->removeListener(*this);
    world = nullptr;
}

void VehicleController::onFrame() {
    // The throttle goes out every frame, the gear below only when it has changed since the last
    // report.
    notify(throttleListeners, input.clamped().throttle);
    if (reverseGear != reportedReverse) {
        reportedReverse = reverseGear;
        notify(reverseListeners, reverseGear);
    }
}

bool VehicleController::attach() {
    RigidBody* rigid = body();
    // A kinematic car is carried by its object (a revive, a showroom): Bullet's vehicle
    // divides by the body's mass, so it rests until the body is dynamic again.
    if (!rigid || !rigid->inWorld() || rigid->isKinematic() || !presentInWorld(object())) {
        // This only takes the vehicle out of the world. It is kept, so the same body can carry on
        // later without a rebuild.
        detach();
        return false;
    }
    if (rigid->layer() != PhysicsLayer::Car)
        rigid->setLayer(PhysicsLayer::Car);
    // A replaced Bullet body would leave the vehicle pointing at the old one, so that forces a
    // rebuild just as changed wheels do.
    if (!vehicle || builtFor != rigid->bullet() || wheelsDirty ||
        static_cast<std::size_t>(vehicle->getNumWheels()) != setup.wheels.size())
        build(*rigid);
    // build() detaches first, so a fresh vehicle is registered here too.
    if (!inAction) {
        world->dynamics().addAction(vehicle.get());
        inAction = true;
    }
    // After a jump the suspension still describes the old place. build() notes the count itself,
    // so a new vehicle is not reset twice.
    if (rigid->teleportCount() != seenTeleports) {
        seenTeleports = rigid->teleportCount();
        resetWheels();
    }
    return true;
}

void VehicleController::detach() {
    if (inAction && world)
        world->dynamics().removeAction(vehicle.get());
    inAction = false;
}

void VehicleController::build(RigidBody& rigid) {
    // The world holds a plain pointer to the old vehicle, which must be withdrawn before that
    // vehicle is replaced below.
    detach();
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = setup.suspensionStiffness;
    tuning.m_suspensionCompression = setup.suspensionCompression;
    tuning.m_suspensionDamping = setup.suspensionRelaxation;
    // Bullet wants centimetres here: a travel of 0.2 becomes 20.
    tuning.m_maxSuspensionTravelCm = setup.suspensionTravel * 100.0f;
    tuning.m_frictionSlip = setup.grip;
    tuning.m_maxSuspensionForce = setup.maxSuspensionForce;

    // The vehicle keeps a plain pointer to the raycaster, so the raycaster has to stay alive as
    // long as the vehicle uses it.
    raycaster = std::make_unique<WheelRaycaster>(world->dynamics(), *rigid.bullet());
    vehicle = std::make_unique<btRaycastVehicle>(tuning, rigid.bullet(), raycaster.get());
    raycaster->serve(*vehicle);
    // Right, up and forward are the x, y and z axes, matching `sky` and `nose`.
    vehicle->setCoordinateSystem(0, 1, 2);
    // Bullet hangs the wheels from the body's centre of mass, not from the object's origin.
    const glm::vec3 massCentre = rigid.centerOfMass();
    visualBase.clear();
    // Wheels are added in setup order, so Bullet's wheel i is setup.wheels[i]; the steering, force
    // and display loops rely on it.
    for (const VehicleSetup::Wheel& w : setup.wheels) {
        btWheelInfo& info = vehicle->addWheel(toBullet(w.mount - massCentre), btVector3(0, -1, 0),
                                              btVector3(-1, 0, 0), setup.suspensionRest,
                                              setup.wheelRadius, tuning, w.steered);
        info.m_rollInfluence = setup.rollInfluence;
        SceneObject* visual = w.visual.get();
        // A wheel without a visual still gets an entry, which keeps the indices in step.
        visualBase.push_back(visual ? visual->transform().localRotation
                                    : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    builtFor = rigid.bullet();
    wheelsDirty = false;
    seenTeleports = rigid.teleportCount();
    resetWheels();
}

void VehicleController::resetWheels() {
    vehicle->resetSuspension();
    for (int i = 0; i < vehicle->getNumWheels(); ++i) {
        vehicle->getWheelInfo(i).m_deltaRotation = 0.0f;
        vehicle->updateWheelTransform(i, false);
    }
    // Time spent lying before the reset no longer counts towards standing up.
    recovery.reset();
}

void VehicleController::beforePhysicsStep(float seconds) {
    if (!attach())
        return;
    // Scripts and the other cars have moved things since the wheels last looked.
    raycaster->forget();
    RigidBody& rigid = *body();
    const float kmh = speed();
    float drive = 0.0f;
    float brake = 1.0f;
    float steerTarget = 0.0f;
    float coast = 0.0f;
    if (enabled()) {
        const VehicleInput in = input.clamped();
        // A press starts a stopped engine, a throttle held on does not: the finish switches
        // the engine off under a player's held throttle, and the car must coast out.
        const bool throttleDown = in.throttle >= pedalPressed;
        if (!engineRunning && throttleDown && !throttleWasDown)
            engineRunning = true;
        throttleWasDown = throttleDown;
        shiftGear(in, kmh, seconds);
        const float drivePedal = reverseGear ? in.brake : in.throttle;
        drive = driveForce(drivePedal, kmh);
        brake = reverseGear ? in.throttle : in.brake;
        steerTarget = in.steer;
        fuelInput = engineRunning ? drivePedal : 0.0f;
        coast = drivePedal < pedalPressed ? engineHoldBack(kmh) : 0.0f;
    } else {
        fuelInput = 0.0f;
        braceTime = 0.0f;
        throttleWasDown = false;
    }
    const float step = setup.steerRate * seconds;
    steerInput += std::clamp(steerTarget - steerInput, -step, step);
    applyWheels(drive, brake, coast, seconds);

    const glm::vec3 v = rigid.velocity();
    rigid.addForce(-v * glm::length(v) * setup.drag);
    steadyInTheAir(rigid, seconds);
}

void VehicleController::shiftGear(const VehicleInput& in, float kmh, float seconds) {
    if (reverseGear) {
        if (in.throttle >= pedalPressed && kmh > -shiftSpeed)
            reverseGear = false;
        return;
    }
    // The brake stops the car first, whichever way it rolls; only a brake still held once it
    // has stood for a moment puts the reverse gear in.
    const bool standingOnTheBrake =
        in.brake >= pedalPressed && in.throttle < pedalPressed && std::abs(kmh) < shiftSpeed;
    braceTime = standingOnTheBrake ? braceTime + seconds : 0.0f;
    if (braceTime >= setup.reverseHold) {
        reverseGear = true;
        braceTime = 0.0f;
    }
}

float VehicleController::engineHoldBack(float kmh) const {
    if (!engineRunning)
        return 0.0f;
    const float rising = setup.engineBrakingSpeed > 0.0f
                             ? std::min(std::abs(kmh) / setup.engineBrakingSpeed, 1.0f)
                             : 1.0f;
    return setup.engineBraking * rising;
}

// Gives the force for the whole car, negative in reverse. At the gear's top speed it drops to zero
// and does not brake, so a hill can still carry the car faster.
float VehicleController::driveForce(float pedal, float kmh) const {
    if (!engineRunning || pedal <= 0.0f)
        return 0.0f;
    const float full = engineTorque * setup.forcePerTorque * setup.driveShare(kmh) * pedal;
    if (!reverseGear)
        return kmh >= topSpeed ? 0.0f : full;
    return -kmh >= setup.reverseTopSpeed ? 0.0f : -full * setup.reverseShare;
}

void VehicleController::applyWheels(float drive, float brake, float coast, float seconds) {
    const auto count = static_cast<float>(std::max<std::size_t>(setup.wheels.size(), 1));
    const float driven = static_cast<float>(std::count_if(setup.wheels.begin(), setup.wheels.end(),
                                                          [](const auto& w) { return w.driven; }));
    const float angle = glm::radians(steerInput * steerLimit(speed()));
    // Bullet takes a brake as the largest impulse per tick that the wheel may stop, and only
    // on a wheel without drive: the engine's hold and the tyres' roll act off the throttle.
    const float holdBack = drive == 0.0f ? setup.rollingResistance + coast : 0.0f;
    const float brakeForce = std::max(brake * setup.brakeForce, holdBack);
    for (int i = 0; i < vehicle->getNumWheels(); ++i) {
        const VehicleSetup::Wheel& w = setup.wheels[static_cast<std::size_t>(i)];
        vehicle->setSteeringValue(w.steered ? angle : 0.0f, i);
        vehicle->applyEngineForce(w.driven && driven > 0.0f ? drive / driven : 0.0f, i);
        vehicle->setBrake(brakeForce / count * seconds, i);
    }
}

void VehicleController::steadyInTheAir(RigidBody& rigid, float seconds) {
    // Airborne and still roughly the right way up: level out and calm the tumbling, so that a
    // car leaving a ramp lands on its wheels. Yaw is left alone.
    const glm::vec3 up = object().transform().rotation() * sky;
    // An up.y below 0.3 is a tilt of more than about 72 degrees, too far over to be levelled.
    if (wheelsOnGround() > 0 || up.y < 0.3f)
        return;
    const glm::vec3 spin = rigid.angularVelocity();
    const glm::vec3 yaw = sky * glm::dot(spin, sky);
    glm::vec3 tumble = spin - yaw;
    // The floor at zero keeps a long tick from reversing the spin instead of stopping it.
    tumble *= std::max(0.0f, 1.0f - setup.airSpinDamping * seconds);
    // The cross product is the axis that turns the roof towards the sky. Its length is the sine of
    // the tilt, so the push fades as the car levels.
    tumble += glm::cross(up, sky) * setup.airLevelling * seconds;
    rigid.setAngularVelocity(yaw + tumble);
}

void VehicleController::afterPhysicsStep(float seconds) {
    // Unset when attach() refused this tick, so a resting car is neither displayed nor counted as
    // lying.
    if (!inAction)
        return;
    RigidBody& rigid = *body();
    showWheels();
    const glm::quat rotation = object().transform().rotation();
    // The full velocity is used, not speed(), so a car sliding sideways counts as moving.
    if (recovery.update(rotation, glm::length(rigid.velocity()), seconds))
        standUp(rigid);
}

void VehicleController::showWheels() {
    for (int i = 0; i < vehicle->getNumWheels(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        SceneObject* visual = setup.wheels[index].visual.get();
        if (!visual)
            continue;
        const btWheelInfo& info = vehicle->getWheelInfo(i);
        Transform& t = visual->transform();
        // The mount is used as it stands, without the mass centre that build() subtracts, and the
        // wheel hangs below it by the current suspension length.
        t.localPosition = setup.wheels[index].mount -
                          sky * static_cast<float>(info.m_raycastInfo.m_suspensionLength);
        // Read from the right: the visual's own rotation, then the roll about the axle, then the
        // steering, which turns the axle with it.
        t.localRotation = glm::angleAxis(static_cast<float>(info.m_steering), sky) *
                          glm::angleAxis(static_cast<float>(info.m_rotation), glm::vec3(1, 0, 0)) *
                          visualBase[index];
    }
}

void VehicleController::standUp(RigidBody& rigid) {
    const Transform& t = object().transform();
    const glm::vec3 at = t.position();
    // Set it down just above the ground under it, at the height its wheels would hold it.
    const float rideHeight = setup.suspensionRest + setup.wheelRadius -
                             (setup.wheels.empty() ? 0.0f : setup.wheels.front().mount.y);
    // Without ground between one metre above and three below, the car is just lifted by a metre.
    glm::vec3 place = at + sky;
    btVehicleRaycaster::btVehicleRaycasterResult ground;
    if (raycaster->castAlone(toBullet(at + sky), toBullet(at - sky * 3.0f), ground))
        place.y = ground.m_hitPointInWorld.y() + rideHeight + 0.1f;
    rigid.teleport(place, UprightRecovery::standingRotation(t.rotation()));
    // Noting our own teleport keeps attach() from resetting the wheels again next tick.
    seenTeleports = rigid.teleportCount();
    resetWheels();
}

} // namespace rr
