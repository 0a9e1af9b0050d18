#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/EngineRevs.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"

namespace rr {

class AudioSource;
class ClipLibrary;
class SceneObject;
class VehicleController;

// The player's car as it sounds: the engine (pulling and coasting loops crossfaded by the load,
// pitched by the revs through the gears), the wind rising with speed, the tyres squealing while
// they slide sideways, and a thump when the car lands from a jump. Each sound is a source on a
// child of this object, playing at the player's "Sound" setting (VolumeSetting) and shaped by
// its level, so the setting stays as the sliders set it. Silent while there is no player car.
class CarSounds : public Script {
  public:
    // The tyres squeal when the car slides sideways (m/s), when it corners hard (sideways
    // acceleration, m/s^2; the game's grip holds up to about 12) and when it brakes hard at
    // speed; from the first value on, loudest at the second.
    static constexpr float squealFrom = 2.5f;
    static constexpr float squealFull = 8.0f;
    static constexpr float corneringFrom = 6.0f;
    static constexpr float corneringFull = 11.0f;
    static constexpr float skidLevel = 0.7f;
    // Time off the ground before a landing thumps.
    static constexpr float jumpSeconds = 0.25f;

    // Makes the child sources from the library's clips; without a library it stays silent.
    static CarSounds& build(SceneObject& holder, const ClipLibrary* clips);

    void onFrame() override;
    const EngineRevs& engine() const { return revs; }

  private:
    struct Sources {
        Ref<AudioSource> pulling;
        Ref<AudioSource> coasting;
        Ref<AudioSource> wind;
        Ref<AudioSource> squeal;
        Ref<AudioSource> landing;
    };

    void playEngine(const VehicleController& car, float kmh, float seconds);
    void playWind(float kmh);
    struct Grip {
        float sideways = 0.0f;
        float cornering = 0.0f;
        float kmh = 0.0f;
    };
    void playTyres(const VehicleController& car, const Grip& grip);
    static float slideOf(const VehicleController& car, const Grip& grip);
    void playLanding(const VehicleController& car, float seconds);
    void silence();

    Sources sources;
    ClipPtr thump;
    EngineRevs revs;
    float engineLevel = 0.0f;
    float airborne = 0.0f;
    float fallSpeed = 0.0f;
};

} // namespace rr
