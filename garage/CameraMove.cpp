/*
 * Turns finger movement into a yaw angle and writes it to the target's rotation on each frame. The
 * angle starts from the object's own rotation and is replaced by newXValue when the start-up wait
 * ends. The same moment publishes this camera in the runtime's instance slot, so a later camera
 * takes the place of an earlier one.
 */
#include "garage/CameraMove.h"

#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

namespace rr {

namespace {
// How long the camera waits before it takes over: the scene's cars are in place by then.
constexpr double readySeconds = 0.3;
// Gains of the one-finger drag (pixels) and the two-finger pointer axis.
constexpr float dragGain = 0.02f;
constexpr float axisGain = 0.005f;
} // namespace

CameraMove* CameraMove::instance(Runtime& runtime) {
    return runtime.instanceSlot<CameraMove>().get();
}

// With limits 10 and 80, -400 first becomes -40 and is then clamped to 10.
float CameraMove::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f)
        angle += 360.0f;
    if (angle > 360.0f)
        angle -= 360.0f;
    return std::clamp(angle, min, max);
}

void CameraMove::onCreate() {
    const glm::vec3 euler = object().transform().localEuler();
    x = euler.y;
    y = euler.x;
    if (RigidBody* body = object().get<RigidBody>())
        body->setFreezeRotation(true);
    startSequence(becomeReady());
}

Sequence CameraMove::becomeReady() {
    co_await seconds(readySeconds);
    if (!isGarage)
        target = runtime().findWithTag("Player");
    x = newXValue;
    runtime().instanceSlot<CameraMove>() = Ref<CameraMove>(this);
}

void CameraMove::onFrame() {
    SceneObject* turned = target.get();
    if (!canDrag || !turned || !object().get<Camera>())
        return;
    if (const PointerInput* pointer = runtime().service<PointerInput>()) {
        if (pointer->touchCount() == 1 &&
            pointer->touches()[0].phase == PointerInput::Phase::Moved) {
            touch = pointer->touches()[0];
            // At xSpeed 175, a drag of 10 pixels adds 10 * 175 * 0.02 = 35 degrees.
            x += touch.deltaPosition.x * xSpeed * dragGain;
        }
        if (pointer->touchCount() == 2)
            x += pointer->axisX() * xSpeed * axisGain;
    }
    // The rotation is set whole, so the target's pitch and roll are held at zero.
    turned->transform().setRotation(glm::quat(glm::radians(glm::vec3(0.0f, -x, 0.0f))));
}

} // namespace rr
