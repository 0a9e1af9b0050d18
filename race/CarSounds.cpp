/*
 * Gives the player's car its sound: build makes the child sources once, then onFrame reads the car
 * and sets their levels and pitches. The four loops are faded through their levels rather than
 * started and stopped, while a landing is a one-shot. The engine carries revs and engineLevel from
 * frame to frame, so it needs the frame's time; when there is no car in the physics world, silence
 * takes over.
 */
#include "race/CarSounds.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/vehicle/VehicleController.h"
#include "race/TyreSlide.h"
#include "shell/VolumeSetting.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace rr {

namespace {

constexpr float kmhPerMs = 3.6f;
// The loudest each sound gets, under the player's setting: room left for the music and the
// one-shots, so a busy moment of a race stays under the mixer's limiter most of the time.
constexpr float engineTop = 0.7f;
constexpr float windTop = 0.45f;
constexpr float squealTop = 0.4f;
// How fast the engine fades in when it starts and out when the finish switches it off.
constexpr float engineFadeRate = 4.0f;

// The source is made even when the clip is missing, so the play methods need no special case for
// it. Level zero keeps the loop unheard until onFrame raises it.
AudioSource& loopOn(SceneObject& holder, const char* name, const ClipLibrary* clips,
                    const char* clip) {
    SceneObject& child = holder.addChild(name);
    AudioSource& source = child.add<AudioSource>();
    source.clip = clips && clips->has(clip) ? clips->clip(clip) : nullptr;
    source.loop = true;
    source.level = 0.0f;
    source.playOnEnable = true;
    child.add<VolumeSetting>(keys::Sound);
    return source;
}

// Where value lies between from and full, as 0 to 1, held at both ends. The two limits must
// differ, as their difference is the divisor.
float share(float value, float from, float full) {
    return std::clamp((value - from) / (full - from), 0.0f, 1.0f);
}

} // namespace

CarSounds& CarSounds::build(SceneObject& holder, const ClipLibrary* clips) {
    CarSounds& sounds = holder.add<CarSounds>();
    sounds.sources.pulling = &loopOn(holder, "EnginePulling", clips, "engine");
    sounds.sources.coasting = &loopOn(holder, "EngineCoasting", clips, "engineCoast");
    sounds.sources.wind = &loopOn(holder, "Wind", clips, "wind");
    sounds.sources.squeal = &loopOn(holder, "TyreSqueal", clips, "squeal");
    SceneObject& landing = holder.addChild("Landing");
    AudioSource& thud = landing.add<AudioSource>();
    sounds.thump = clips && clips->has("thump") ? clips->clip("thump") : nullptr;
    thud.clip = sounds.thump;
    landing.add<VolumeSetting>(keys::Sound);
    sounds.sources.landing = &thud;
    return sounds;
}

void CarSounds::onFrame() {
    const VehicleController* car = VehicleController::findPlayer(runtime());
    const RigidBody* body = car ? car->body() : nullptr;
    if (!car || !body || !body->inWorld()) {
        silence();
        return;
    }
    const float seconds = runtime().clock().deltaTime();
    const glm::vec3 velocity = body->velocity();
    const float kmh = glm::length(velocity) * kmhPerMs;
    playEngine(*car, kmh, seconds);
    playWind(kmh);
    playTyres(*car);
    playLanding(*car, seconds);
}

void CarSounds::playEngine(const VehicleController& car, float kmh, float seconds) {
    // In the air the wheels spin free: the engine follows the throttle, not the road.
    const float roadKmh = car.wheelsOnGround() > 0 ? kmh : 0.0f;
    revs.update(roadKmh, car.fuelInput, seconds);
    const float running = car.engineRunning ? 1.0f : 0.0f;
    // Closes part of the gap each frame, about 0.067 of it at 60 frames a second. The cap at 1
    // stops a frame longer than a quarter second from overshooting the target.
    engineLevel += (running - engineLevel) * std::min(1.0f, engineFadeRate * seconds);
    const float load = revs.load();
    // The weights add up to 1, so revs and load at 1 reach engineTop. Load then splits the
    // loudness: at 1 the pulling loop gets all of it and the coasting loop 0.3; at 0 they get 0.2
    // and all of it.
    const float loudness = engineTop * engineLevel * (0.45f + 0.35f * revs.revs() + 0.2f * load);
    if (AudioSource* pulling = sources.pulling.get()) {
        pulling->level = loudness * (0.2f + 0.8f * load);
        pulling->pitch = revs.pitch();
    }
    if (AudioSource* coasting = sources.coasting.get()) {
        coasting->level = loudness * (1.0f - 0.7f * load);
        coasting->pitch = revs.pitch();
    }
}

void CarSounds::playWind(float kmh) {
    if (AudioSource* wind = sources.wind.get()) {
        const float rush = share(kmh, 20.0f, 220.0f);
        // Squaring holds the wind back at middling speeds: 120 km/h gives a rush of 0.5 but only a
        // quarter of windTop, 0.1125.
        wind->level = windTop * rush * rush;
        wind->pitch = 0.7f + 0.8f * rush;
    }
}

void CarSounds::playTyres(const VehicleController& car) {
    if (AudioSource* squeal = sources.squeal.get()) {
        const float slide = TyreSlide::of(car);
        squeal->level = squealTop * slide;
        squeal->pitch = 0.95f + 0.1f * slide;
    }
}

void CarSounds::playLanding(const VehicleController& car, float seconds) {
    // Updated before the source and clip are checked, so the watch follows the car even when no
    // thump can play. A fall speed of 6 plays at 0.9, and 7.2 or more at 1.
    const std::optional<LandingWatch::Landing> landed = landings.update(car, seconds);
    AudioSource* landing = sources.landing.get();
    if (landed && landing && thump)
        landing->playOneShot(thump, std::clamp(0.4f + landed->fallSpeed / 12.0f, 0.4f, 1.0f));
}

void CarSounds::silence() {
    for (const Ref<AudioSource>& loop :
         {sources.pulling, sources.coasting, sources.wind, sources.squeal})
        if (AudioSource* source = loop.get())
            source->level = 0.0f;
    // Back to zero so that the next car's engine fades in, and the watch is reset so that nothing
    // of the last car's state carries over.
    engineLevel = 0.0f;
    landings.reset();
}

} // namespace rr
