/*
 * Lays a wider view and a shake over the camera late in the frame and removes them early in the
 * next. onLateFrame() saves the camera's values, applies the offsets and records the result;
 * takeOff() uses both sets to undo them, also when the script is disabled.
 */
#include "race/CameraKick.h"

#include "platform/render/Camera.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Transform.h"

#include <algorithm>
#include <cmath>

namespace rr {

void CameraKick::shake(float strength) {
    if (on && strength > 0.0f)
        shakeLevel = std::min(1.0f, shakeLevel + strength);
}

void CameraKick::takeOff() {
    if (!applied)
        return;
    applied = false;
    Transform& t = object().transform();
    // Only what is still as this left it: a script that moved the camera since keeps its move.
    if (Camera* camera = object().get<Camera>(); camera && camera->fieldOfView == setView)
        camera->fieldOfView = baseView;
    if (t.localPosition == setPosition)
        t.localPosition = basePosition;
    if (t.localRotation == setRotation)
        t.localRotation = baseRotation;
}

void CameraKick::onFrame() {
    takeOff();
}

void CameraKick::onDisable() {
    takeOff();
}

void CameraKick::onLateFrame() {
    const float seconds = runtime().clock().deltaTime();
    clock += seconds;
    const float wanted = on && nitro ? widenDegrees : 0.0f;
    const float rate = wanted > widen ? widenRate : returnRate;
    // Closes a share of the gap that depends on elapsed time, not on the frame count. Opening at
    // rate 5, a 0.02 s frame covers 1 - exp(-0.1), about 9.5%, so the first step is about 0.86 of
    // the 9 degrees.
    widen += (wanted - widen) * (1.0f - std::exp(-rate * seconds));
    shakeLevel = on ? shakeLevel * std::exp(-shakeFade * seconds) : 0.0f;
    if (shakeLevel < 0.002f)
        shakeLevel = 0.0f;
    Camera* camera = object().get<Camera>();
    if (!camera || (widen < 0.01f && shakeLevel == 0.0f))
        return;
    Transform& t = object().transform();
    applied = true;
    baseView = camera->fieldOfView;
    basePosition = t.localPosition;
    baseRotation = t.localRotation;
    camera->fieldOfView = baseView + widen;
    // Two unrelated wobbles across and up the view, and a roll: a jolt, not a sway.
    const float reach = shakeReach * shakeLevel;
    const glm::vec3 jolt(std::sin(clock * 47.0f) * reach, std::sin(clock * 61.0f + 1.3f) * reach,
                         0.0f);
    t.localPosition = basePosition + baseRotation * jolt;
    const float roll = glm::radians(shakeRoll * shakeLevel * std::sin(clock * 39.0f + 0.7f));
    t.localRotation = baseRotation * glm::angleAxis(roll, glm::vec3(0.0f, 0.0f, 1.0f));
    // Read back from the camera after the change, so that takeOff() can compare for exact equality
    // without rounding trouble.
    setView = camera->fieldOfView;
    setPosition = t.localPosition;
    setRotation = t.localRotation;
}

} // namespace rr
