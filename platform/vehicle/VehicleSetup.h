#pragma once

#include "platform/runtime/Ref.h"

#include <glm/glm.hpp>

#include <vector>

namespace rr {

class SceneObject;

// How one car is built: its wheels, suspension, grip and the feel of its engine and steering.
// Content code fills one per car model (mass and centre of mass are on the car's RigidBody);
// the game's per-car tuning (top speed, steer angle, torque) is on the VehicleController.
// Lengths in metres in the car object's space (x right, y up, z forward), forces in newtons.
struct VehicleSetup {
    struct Wheel {
        // Where the suspension meets the body: the wheel hangs suspensionRest + radius below it.
        glm::vec3 mount{0.0f};
        bool steered = false;
        bool driven = false;
        // A child of the car that shows the wheel (optional). Its local position and rotation
        // are set every tick: steering, spin and suspension on top of its starting rotation.
        Ref<SceneObject> visual;
    };
    // One point of the feel curves over speed: the share of the full drive force and of the
    // maximum steer angle at that speed; between points the shares are interpolated.
    struct FeelPoint {
        float speed; // km/h
        float drive;
        float steer;
    };

    std::vector<Wheel> wheels;
    std::vector<FeelPoint> feel = standardFeel();

    float wheelRadius = 0.36f;
    float suspensionRest = 0.3f;
    float suspensionTravel = 0.2f; // either way from rest
    // Per kilogram of car, as Bullet takes them: stiffness k sinks a car g / (4 k) at rest on
    // four wheels; the damping values are fractions of critical damping times 2 sqrt(k).
    float suspensionStiffness = 22.0f;
    float suspensionCompression = 3.3f;
    float suspensionRelaxation = 4.7f;
    float maxSuspensionForce = 60000.0f; // per wheel, so hard landings are caught
    float grip = 1.6f;                   // tyre friction coefficient
    // How much of the sideways tyre force tips the body; small keeps cars upright in turns.
    float rollInfluence = 0.08f;

    // Drive force at full throttle is engineTorque x forcePerTorque x the feel curve.
    float forcePerTorque = 0.26f;
    float reverseShare = 0.5f;     // of the forward drive force
    float reverseTopSpeed = 40.0f; // km/h
    float brakeForce = 11000.0f;
    float rollingResistance = 300.0f; // while neither pedal is pressed
    // Off the throttle the engine holds the car back, as desktop racers do: up to this force,
    // rising with speed to its full at engineBrakingSpeed, so a coasting car slows noticeably
    // and then rolls to a stop on the rolling resistance.
    float engineBraking = 2600.0f;
    float engineBrakingSpeed = 40.0f; // km/h
    // A brake held this long at a standstill shifts into reverse: braking from speed stops
    // the car first, and a player who lets go at the stop does not roll backwards.
    float reverseHold = 0.25f; // s
    float drag = 0.42f;        // newtons per (m/s) squared
    float steerRate = 4.0f;    // how fast the wheels follow the steer input, per second

    // In the air, the car levels itself (per second) and calms its tumbling (fraction per s).
    float airLevelling = 4.0f;
    float airSpinDamping = 2.0f;

    // The follow camera's place behind and above this car.
    float cameraDistance = 6.0f;
    float cameraHeight = 2.2f;

    // A four-wheel-drive hatchback on a 1.8 x 0.7 x 4.2 m body centred on the object.
    static VehicleSetup standard();
    static const std::vector<FeelPoint>& standardFeel();
    float driveShare(float kmh) const;
    float steerShare(float kmh) const;
    float wheelbase() const;
};

} // namespace rr
