#pragma once

#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"

#include <string>

namespace rr {

class SceneObject;

// The race intro: for `timer` whole seconds the intro view shows with a pulsing sprite and the
// driving controls hidden; then the race camera and the controls come on, the first race
// tutorial picture may show, and the intro object removes itself.
class SceneCameraRotator : public Script {
  public:
    float speed = 0.0f;          // not used by the intro
    float timer = 3.0f;          // whole seconds of intro left
    Ref<SceneObject> _sprite;    // the pulsing sprite (an image or a mesh)
    Ref<SceneObject> canvas;     // the driving controls, found by their tag at creation
    Ref<SceneObject> raceCamera; // the vehicle package's race camera
    bool isFade = true;          // true: the sprite fades out next

    // The tag the vehicle package gives its controls canvas (a deployment setting).
    std::string canvasTag;

    // Fades the sprite's alpha to aValue over aTime seconds of game time.
    Sequence FadeTo(float aValue, float aTime);

    void onCreate() override;

  private:
    Sequence countdown();
    Sequence fadeOutLoop();
    Sequence fadeInLoop();
    void endIntro();
    void setCameraOn(bool on);
    float spriteAlpha() const;
    void setSpriteAlpha(float alpha);
};

} // namespace rr
