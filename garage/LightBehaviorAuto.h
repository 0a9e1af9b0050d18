#pragma once

#include "platform/render/AnimationCurve.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"

namespace rr {

class Light;

// A light whose intensity follows a curve in a loop: one cycle lasts GraphScaleX seconds of game
// time, and the curve's value is divided by GraphScaleY.
class LightBehaviorAuto : public Script {
  public:
    AnimationCurve LightCurve;
    float GraphScaleX = 1.0f;
    float GraphScaleY = 1.0f;
    float startTime = 0.0f;
    Ref<Light> lightSource;

    void onCreate() override;
    void onEnable() override;
    void onFrame() override;
};

} // namespace rr
