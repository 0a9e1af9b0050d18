#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Ref.h"

namespace rr {

class ProgressStore;
class SceneObject;

// The race's click and one-shot player, the object "SoundPlay": a click for each button at the
// "Sound" setting, and the results' sounds (the finish, each star, each tick of the coins).
class SoundPlay {
  public:
    // The button click, when the sound is on.
    static void click(const Ref<SceneObject>& player, const ProgressStore& store);
    // clip once over whatever plays; nothing for a missing clip.
    static void once(const Ref<SceneObject>& player, const ClipPtr& clip);
};

} // namespace rr
