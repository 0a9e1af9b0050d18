#include "garage/LightBehaviorAuto.h"

#include "platform/render/Light.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

namespace rr {

void LightBehaviorAuto::onCreate() {
    lightSource = Ref<Light>(object().get<Light>());
}

void LightBehaviorAuto::onEnable() {
    startTime = static_cast<float>(runtime().clock().time());
}

void LightBehaviorAuto::onFrame() {
    const float now = static_cast<float>(runtime().clock().time());
    const float t = now - startTime;
    if (t > GraphScaleX)
        startTime = now;
    Light* light = lightSource.get();
    // A zero length or divisor would put a NaN or an infinity into the renderer.
    if (!light || GraphScaleX == 0.0f || GraphScaleY == 0.0f)
        return;
    light->intensity = LightCurve.evaluate(t / GraphScaleX) / GraphScaleY;
}

} // namespace rr
