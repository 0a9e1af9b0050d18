/*
 * Drives one car along one track without the race scene and records how the run went. The
 * constructor builds the level, the nitro button and the car, then adds a script to the car that
 * turns trigger contacts and button presses into changes of speed, torque and tank. That script
 * and the harness share one State, so what a trigger records during a frame is what run() checks
 * before the next. run() steps frames until a finish, a fall or the time limit, then adds where
 * the car stopped.
 */
#include "content/TrackHarness.h"

#include "content/CarModels.h"
#include "content/TrackLevel.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Script.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>

namespace rr {

// Both the harness and the car's script hold this through a shared pointer. The harness's own
// pointer is destroyed before the runtime, so the script's copy keeps the state alive for as long
// as the script exists.
struct TrackHarness::State {
    Tuning tuning;
    Result result;
    double startedAt = 0.0;
    float tank = 0.0f;
    bool held = false;
    bool boostApplied = false;
    Ref<SceneObject> button;
};

namespace {

// The zones' and the nitro button's effects on the car, as the race's scripts apply them.
class ZoneEffects : public Script {
  public:
    ZoneEffects(std::shared_ptr<TrackHarness::State> state, VehicleController& car)
        : state(std::move(state)), car(&car) {}

    // Torque is raised once per boost, while top speed is set on every press. restore() clears the
    // flag so that the next boost raises torque again.
    void press() {
        TrackHarness::State& s = *state;
        if (!s.boostApplied) {
            car->engineTorque = TrackHarness::boostTorque;
            s.boostApplied = true;
        }
        car->topSpeed = s.tuning.nitroSpeed;
        s.held = true;
    }

    void release() {
        restore();
        state->held = false;
    }

    void onFrame() override {
        TrackHarness::State& s = *state;
        if (!s.held)
            return;
        // A full tank of 1 drained at 0.17 a second lasts about 5.9 seconds of holding.
        s.tank -= TrackHarness::drainPerSecond * runtime().clock().deltaTime();
        if (s.tank > 0.0f)
            return;
        // An empty tank ends the boost as a release would, then hides the button until the next
        // pickup shows it.
        s.held = false;
        restore();
        if (SceneObject* b = s.button.get())
            b->setActive(false);
    }

    void onTriggerEnter(SceneObject& other) override {
        TrackHarness::State& s = *state;
        // The first ending stands: later contacts, such as those on the run-out, cannot change its
        // time or the pickup count.
        if (s.result.finished || s.result.fell)
            return;
        if (other.compareTag("NOS")) {
            other.setActive(false);
            ++s.result.pickups;
            s.tank = 1.0f;
            if (SceneObject* b = s.button.get())
                b->setActive(true);
        }
        if (other.compareTag("checkpoint"))
            other.setActive(false);
        if (other.compareTag("Finish"))
            end(true);
        if (other.name() == "TriggerEnter") {
            car->topSpeed = 600.0f;
            car->engineTorque = 2500.0f;
        }
        if (other.name() == "TriggerExit") {
            car->topSpeed = 40.0f;
            car->engineTorque = 3000.0f;
            other.setActive(false);
        }
        if (other.compareTag("gameover")) {
            // Set besides end(false), because run() stops on either flag and would otherwise keep
            // driving after a fall.
            s.result.fell = true;
            end(false);
        }
    }

  private:
    // Goes back to the tuning rather than to the values before the press, so a speed set by a zone
    // is replaced as well.
    void restore() {
        car->topSpeed = state->tuning.topSpeed;
        car->engineTorque = state->tuning.torque;
        state->boostApplied = false;
    }

    void end(bool finished) {
        TrackHarness::State& s = *state;
        s.result.finished = finished;
        s.result.time = static_cast<float>(runtime().clock().time() - s.startedAt);
    }

    std::shared_ptr<TrackHarness::State> state;
    VehicleController* car;
};

} // namespace

TrackHarness::TrackHarness(std::shared_ptr<const Track> data, const Tuning& tuning)
    : state(std::make_shared<State>()) {
    state->tuning = tuning;
    PhysicsWorld::of(rt);
    Scene& scene = rt.activeScene();
    rt.beginBuild();
    SceneObject& levelObject = scene.create("Level1");
    track = &levelObject.add<TrackLevel>(std::move(data));

    SceneObject& nos = scene.create("NOS");
    Button& button = nos.add<Button>();
    nos.setActive(false);
    state->button = &nos;

    SceneObject& car = scene.create("Car");
    car.setTag(VehicleController::playerTag);
    CarModels::build(car, tuning.model, CarModels::Use::Race);
    rt.endBuild();

    carObject = &car;
    drive = car.get<VehicleController>();
    pilot = car.get<Autopilot>();
    const TrackLayout& layout = track->layout();
    car.get<RigidBody>()->teleport(layout.spawn.position, layout.spawn.rotation);
    drive->topSpeed = tuning.topSpeed;
    drive->maxSteerAngle = tuning.steer;
    drive->engineTorque = tuning.torque;
    ZoneEffects& zones = car.add<ZoneEffects>(state, *drive);
    // The handlers keep a reference to the script, so the car must exist for as long as the button
    // can be pressed.
    button.onPointerDown([&zones] { zones.press(); });
    button.onPointerUp([&zones] { zones.release(); });
    pilot->nitroButton = "NOS";
    pilot->setPath(track->drivingLine());
    pilot->setEnabled(true);
    // Read last, so that building and setting up do not count as race time.
    state->startedAt = rt.clock().time();
}

TrackHarness::~TrackHarness() = default;

void TrackHarness::frame() {
    rt.frame(frameSeconds);
    state->result.fastest = std::max(state->result.fastest, drive->speed());
}

const TrackHarness::Result& TrackHarness::result() const {
    return state->result;
}

TrackHarness::Result TrackHarness::run(float limit) {
    Result& r = state->result;
    while (!r.finished && !r.fell && rt.clock().time() - state->startedAt < limit)
        frame();
    // A finish or a fall has already stored its time in end(); a timeout stores it here. Both
    // flags stay false then, so another call with a larger limit continues the same run.
    if (!r.finished && !r.fell)
        r.time = static_cast<float>(rt.clock().time() - state->startedAt);
    r.distance = pilot->place().distance;
    r.piece = track->layout().pieceAt(r.distance);
    return r;
}

} // namespace rr
