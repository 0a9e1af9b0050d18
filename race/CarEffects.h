#pragma once

#include "platform/render/Particles.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"
#include "race/EffectLevels.h"
#include "race/LandingWatch.h"
#include "race/SkidMarks.h"

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace rr {

class CameraKick;
class Material;
class MeshRenderer;
class SceneObject;
class SpeedLines;
class VehicleController;

// The player's car as it looks in action: a flame from the exhausts while the nitro burns
// (with the view widening and streaks at its edges), dust, sparks and a jolt of the camera on a
// hard landing, smoke and dark marks from sliding tyres, and a burst of confetti at the finish.
// It only reads the car (the nitro button's state, the tyres' slide, the landings): nothing
// here touches the car's physics, and no effect has a collider. The graphics quality decides
// how much of it shows (EffectLevels); at the lowest, nothing.
class CarEffects : public Script {
  public:
    // Makes the effects on `holder` (at the world's origin) and their parts on the race
    // camera `camera`.
    static CarEffects& build(SceneObject& holder, SceneObject& camera);

    // What a test can look at.
    const SkidMarks& skidMarks() const { return marks; }
    const Particles& smoke() const { return puffs; }
    const Particles& sparks() const { return bits; }
    const Particles& confetti() const { return flakes; }
    SceneObject* flame() const { return flameHolder.get(); }
    CameraKick* kick() const { return cameraKick.get(); }
    SpeedLines* lines() const { return speedLines.get(); }

    void onLateFrame() override;

  private:
    struct Wheel {
        glm::vec3 contact{0.0f};
        bool rear = false;
    };
    struct Renderers {
        Ref<MeshRenderer> smoke;
        Ref<MeshRenderer> sparks;
        Ref<MeshRenderer> marks;
        Ref<MeshRenderer> confetti;
    };

    void buildFlame(SceneObject& holder);
    void sizePools(const EffectLevels& levels);
    bool nitroBurning() const;
    void showFlame(const VehicleController* car, bool burning);
    std::vector<Wheel> wheelsOf(const VehicleController& car) const;
    void slide(const VehicleController& car, const std::vector<Wheel>& wheels, float seconds);
    void land(const VehicleController& car, const std::vector<Wheel>& wheels, float fallSpeed);
    void watchFinish(const VehicleController* car, float seconds);
    void throwConfetti(const glm::vec3& at, const glm::vec3& carried, float rise);
    void move(float seconds);
    void draw();
    glm::vec3 jitter(float reach);

    Renderers renderers;
    Ref<SceneObject> flameHolder;
    std::array<Ref<SceneObject>, 2> exhausts;
    Ref<CameraKick> cameraKick;
    Ref<SpeedLines> speedLines;
    LandingWatch landings;
    SkidMarks marks;
    Particles puffs;  // smoke (tint 0) and dust (tint 1)
    Particles bits;   // sparks
    Particles flakes; // confetti
    EffectLevels levels;
    Random random{0x5eedf1a3u}; // the effects' own: the game's generator stays the game's
    float now = 0.0f;
    float smokeDue = 0.0f;
    float marksBuiltAt = -1.0f;
    bool marksChanged = false;
    bool finished = false;
    float showerLeft = 0.0f;
    float showerDue = 0.0f;
};

} // namespace rr
