#pragma once

#include "content/Track.h"
#include "platform/runtime/Runtime.h"

#include <memory>
#include <string>

namespace rr {

class Autopilot;
class SceneObject;
class TrackLevel;
class VehicleController;

// A race without the race scene, for tests and benchmarks: one level built, a car at its spawn
// point driven by the autopilot, a nitro button "NOS", and the track's zones acting on the car
// as the race's scripts make them act (pickups fill the nitro tank and show the button, holding
// it drains the tank at 0.17 a second; "TriggerEnter" sets top speed 600 and torque 2500,
// "TriggerExit" 40 and 3000 and hides itself; checkpoints hide; the finish and the fall zone
// end the run).
class TrackHarness {
  public:
    // The game's tuning of a car: what the race sets from the stored upgrade values.
    struct Tuning {
        int model = 0;
        float topSpeed = 100.0f;
        float nitroSpeed = 180.0f;
        float torque = 20000.0f;
        float steer = 32.0f;
    };
    static Tuning firstRunCar0() { return {0, 100.0f, 180.0f, 20000.0f, 32.0f}; }
    static Tuning upgradedCar9() { return {9, 160.0f, 250.0f, 28000.0f, 50.0f}; }

    struct Result {
        bool finished = false;
        bool fell = false;
        float time = 0.0f;    // scaled seconds from the start to the finish line (or to the end)
        float fastest = 0.0f; // km/h
        int pickups = 0;
        float distance = 0.0f; // along the driving line where the run ended
        int piece = 0;         // the piece it ended on (counted from 1)
    };

    static constexpr float frameSeconds = 1.0f / 60.0f;
    static constexpr float boostTorque = 25000.0f;
    static constexpr float drainPerSecond = 0.17f;

    TrackHarness(std::shared_ptr<const Track> track, const Tuning& tuning);
    ~TrackHarness();
    TrackHarness(const TrackHarness&) = delete;
    TrackHarness& operator=(const TrackHarness&) = delete;

    // Drives until the finish, a fall or `limit` seconds of race time.
    Result run(float limit = 120.0f);
    // One frame of 1/60 s.
    void frame();
    const Result& result() const;

    Runtime& runtime() { return rt; }
    SceneObject& car() { return *carObject; }
    VehicleController& controller() { return *drive; }
    Autopilot& autopilot() { return *pilot; }
    TrackLevel& level() { return *track; }

    struct State;

  private:
    Runtime rt;
    TrackLevel* track = nullptr;
    SceneObject* carObject = nullptr;
    VehicleController* drive = nullptr;
    Autopilot* pilot = nullptr;
    std::shared_ptr<State> state;
};

} // namespace rr
