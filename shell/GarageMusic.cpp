/*
 * Tracks the one music player that outlives its scene, through a slot of the runtime that keep()
 * fills and returnToGarage() empties.
 */
#include "shell/GarageMusic.h"

#include "platform/runtime/Runtime.h"
#include "shell/SceneId.h"

namespace rr {

Ref<SceneObject>& GarageMusic::slot(Runtime& runtime) {
    return runtime.instanceSlot<SceneObject, GarageMusic>();
}

void GarageMusic::keep(SceneObject& player) {
    Runtime& runtime = player.runtime();
    runtime.keepAcrossLoads(player);
    slot(runtime) = Ref<SceneObject>(&player);
}

SceneObject* GarageMusic::kept(Runtime& runtime) {
    return slot(runtime).get();
}

void GarageMusic::returnToGarage(Runtime& runtime) {
    runtime.loadScene(SceneId::Main.name);
    if (SceneObject* player = kept(runtime))
        runtime.destroy(*player);
    // Emptied even if no player was left, so kept() gives null from here until the next keep().
    slot(runtime).reset();
}

} // namespace rr
