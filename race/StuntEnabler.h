#pragma once

#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"

namespace rr {

class Runtime;
class SceneObject;

// A stunt marker's re-arm cycle, one per race scene. Leaving a marker zone (tag "Enabler")
// calls Enabler, which disarms it for 5 s.
class StuntEnabler : public Script {
  public:
    static constexpr float rearmSeconds = 5.0f;

    Ref<SceneObject> stunt; // kept for the scene data that names it
    bool isEnable = true;
    bool isDisable = false;

    // The live marker script of the scene, or null.
    static StuntEnabler* instance(Runtime& runtime);

    void Enabler();
    void Disabler(); // kept for the scenes that may call it: a marker has no other side
    void WaitMethod();

    void onCreate() override;
};

} // namespace rr
