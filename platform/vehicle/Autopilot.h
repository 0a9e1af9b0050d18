#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/vehicle/DrivingLine.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace rr {

class Button;
class VehicleController;

// Drives a car along a line by itself: the headless demo, `drive on` in scripts and the tests
// finish races with it. While it is enabled it has the car's input record; disabled, it hands
// the car back to the player's controls.
//
// It steers for a point a little ahead on the line (further at speed), holds a speed at which
// the curves ahead can be taken (and brakes for them in time), stops at the end, and before a
// point marked Boost (a gap follows) holds the on-screen nitro button, when one of that name is
// shown, until just past it, exactly as a player's finger would.
//
// Given a track: add it (disabled, if the player drives first) to the car and setPath() with
// the track's centre line from start to finish. Given only a place (the city): driveTo() runs
// a straight line there from where the car is.
class Autopilot : public Component {
  public:
    Ref<VehicleController> car; // null: the controller on this object
    float cruiseSpeed = 200.0f; // km/h; never above the car's top speed
    float cornerGrip = 7.0f;    // m/s/s of sideways pull it asks of the tyres in a curve
    float braking = 6.0f;       // m/s/s it plans to slow down with
    float arriveDistance = 4.0f;
    std::string nitroButton;  // object name of the on-screen nitro button; empty: no nitro
    float boostLead = 60.0f;  // metres before a Boost point at which it holds nitro
    float boostTrail = 15.0f; // and after it

    void setPath(DrivingLine path);
    void driveTo(const glm::vec3& place);
    const DrivingLine& path() const { return line; }
    // It reached the end of its line and is stopping (or stands).
    bool finished() const { return done; }
    // Where the car was on the line at the last frame.
    const DrivingLine::Place& place() const { return where; }

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

  private:
    VehicleController* driven() const;
    float steerFor(const VehicleController& vc, float speed) const;
    float speedFor(const VehicleController& vc, float speed) const;
    bool boostWanted() const;
    void holdNitro(bool hold);

    DrivingLine line;
    std::vector<float> boosts; // distances along the line of its Boost points
    DrivingLine::Place where;
    bool done = false;
    Ref<Button> heldNitro;
    mutable Ref<VehicleController> ownCar; // the controller on this object, once found
};

} // namespace rr
