#pragma once

#include "platform/runtime/Script.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rr {

// On the race camera, after the scripts that place it: widens the view while the nitro burns
// and eases it back after, and shakes the view for a moment after a hard landing. Both sit on
// top of where the camera's own scripts put it: each frame starts by taking them off again, so
// the follow camera and the speed's widening never see them and nothing drifts.
class CameraKick : public Script {
  public:
    static constexpr float widenDegrees = 9.0f;
    static constexpr float widenRate = 5.0f;  // per second, opening
    static constexpr float returnRate = 1.8f; // per second, easing back
    // A full shake moves the view this far (metres) and rolls it this much (degrees).
    static constexpr float shakeReach = 0.22f;
    static constexpr float shakeRoll = 1.6f;
    static constexpr float shakeFade = 5.0f; // per second

    // Set each frame by the race's effects.
    bool nitro = false;
    bool on = true; // off at the lowest quality: the camera is left as its scripts put it

    // Adds a landing's shake, 0..1 (a full one at the hardest landings); shakes add up to 1.
    void shake(float strength);
    float shaking() const { return shakeLevel; }
    float widenedBy() const { return widen; }

    void onFrame() override;
    void onLateFrame() override;
    void onDisable() override;

  private:
    void takeOff();

    float widen = 0.0f;
    float shakeLevel = 0.0f;
    float clock = 0.0f;
    // What this put on last frame, and what it found before that.
    bool applied = false;
    float baseView = 0.0f;
    float setView = 0.0f;
    glm::vec3 basePosition{0.0f};
    glm::vec3 setPosition{0.0f};
    glm::quat baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat setRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace rr
