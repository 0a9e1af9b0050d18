#pragma once

#include "platform/input/PointerInput.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"

namespace rr {

class Runtime;
class SceneObject;

// Turns the showroom car when the player drags a finger across the screen. In the garage the
// controller hands it each new showroom car; elsewhere it looks for the player's car by tag.
class CameraMove : public Script {
  public:
    // The camera that became ready last (0.3 s after its creation), or null.
    static CameraMove* instance(Runtime& runtime);

    // Only target, distance, xSpeed, x, y, touch and the flags steer the camera; the other
    // tuning fields are kept for the scene data that names them.
    Ref<SceneObject> target;
    float distance = 1.5f;
    float cameraSpeed = 5.0f;
    float xSpeed = 175.0f;
    float ySpeed = 75.0f;
    float pinchSpeed = 0.0f;
    float lastDist = 0.0f;
    float curDist = 0.0f;
    float yMinLimit = 10.0f;
    float yMaxLimit = 80.0f;
    float xLimMin = -90.0f;
    float xLimMax = 140.0f;
    float minDistance = 0.5f;
    float maxDistance = 1.5f;
    float x = 0.0f; // turn in degrees; the target's yaw is -x
    float y = 0.0f;
    float yOffset = 0.0f;
    PointerInput::Touch touch;
    bool canDrag = true;
    bool isGarage = true;
    float newXValue = -15.0f;

    // An angle brought back within one turn either way, then clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);

    void onCreate() override;
    void onFrame() override;

  private:
    Sequence becomeReady();
};

} // namespace rr
