#pragma once

#include "platform/runtime/Ref.h"

namespace rr {

class ProgressStore;
class Runtime;
class SceneObject;

// The ways of steering a pause menu offers, as "CarControl" stores them: 0 the arrows, 1 tilt,
// 3 the wheel. Each choice leaves on screen the buttons of the ways to choose next, and the
// vehicle package steers by it. The career race offers all three, free drive tilt and arrows.
class SteeringChoice {
  public:
    enum class Way { Arrows = 0, Tilt = 1, Wheel = 3 };

    // The buttons that choose each way; one a screen lacks stays null.
    Ref<SceneObject> tilt;
    Ref<SceneObject> wheel;
    Ref<SceneObject> arrows;

    // The player chose `way` in the pause menu: stored (when there is a store), shown, steered.
    void choose(Runtime& runtime, ProgressStore* store, Way way) const;
    // At the start, the stored way is shown and steered by; false for a stored value that this
    // does not restore (the wheel and anything unknown), which leaves everything as it is.
    bool restore(Runtime& runtime, int stored) const;

  private:
    static void steer(Runtime& runtime, bool byTilt, bool byWheel);
};

} // namespace rr
