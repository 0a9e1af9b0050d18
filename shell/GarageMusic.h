#pragma once

#include "platform/runtime/Ref.h"

namespace rr {

class Runtime;
class SceneObject;

// The garage's music player outlives the garage: it keeps playing through the menus and the
// race. Its handle lives here, in a slot of the run, rather than in the garage controller whose
// scene is long gone by the time a screen wants the player back.
class GarageMusic {
  public:
    // Keeps the player across loads and records it as the surviving one.
    static void keep(SceneObject& player);
    // The surviving player, or null.
    static SceneObject* kept(Runtime& runtime);
    // Every way back to the garage: ask for the garage scene, and destroy the surviving player in
    // the same step so the new garage starts its own.
    static void returnToGarage(Runtime& runtime);

  private:
    static Ref<SceneObject>& slot(Runtime& runtime);
};

} // namespace rr
