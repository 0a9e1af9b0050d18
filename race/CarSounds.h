#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/EngineRevs.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"
#include "race/LandingWatch.h"

namespace rr {

class AudioSource;
class ClipLibrary;
class SceneObject;
class VehicleController;

// The player's car as it sounds: the engine (pulling and coasting loops crossfaded by the load,
// pitched by the revs through the gears), the wind rising with speed, the tyres squealing while
// they slide (TyreSlide), and a thump when the car lands from a jump. Each sound is a source on a
// child of this object, playing at the player's "Sound" setting (VolumeSetting) and shaped by
// its level, so the setting stays as the sliders set it. Silent while there is no player car.
class CarSounds : public Script {
  public:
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
    void playTyres(const VehicleController& car);
    void playLanding(const VehicleController& car, float seconds);
    void silence();

    Sources sources;
    ClipPtr thump;
    EngineRevs revs;
    float engineLevel = 0.0f;
    LandingWatch landings;
};

} // namespace rr
