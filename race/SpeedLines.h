#pragma once

#include "platform/render/Mesh.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"

#include <memory>

namespace rr {

class MeshRenderer;

// Thin white streaks rushing past the edges of the view while the nitro burns, fading in and
// out with it. On a child of the race camera, so the streaks stay put on the screen: each is a
// thin quad along the view's axis, far out to the side, sliding towards the camera and coming
// round again.
class SpeedLines : public Script {
  public:
    static constexpr float fadeRate = 4.0f; // per second, in and out
    static constexpr float nearest = 0.8f;  // metres ahead of the camera
    static constexpr float farthest = 7.0f;
    static constexpr float rushSpeed = 16.0f; // metres per second towards the camera

    // Makes the child of `camera` that draws the streaks.
    static SpeedLines& build(SceneObject& camera);

    bool nitro = false; // set each frame by the race's effects
    int lines = 0;      // how many, from the quality; 0 draws none

    float strength() const { return shown; }
    // The streaks as they stand after `travelled` metres of rush, in the camera's space, for a
    // view `fieldOfView` degrees high.
    Mesh streaks(float travelled, float fieldOfView) const;

    void onLateFrame() override;

  private:
    Ref<MeshRenderer> renderer;
    float shown = 0.0f;
    float travelled = 0.0f;
};

} // namespace rr
