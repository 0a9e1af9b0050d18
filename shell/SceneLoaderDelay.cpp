/*
 * Waits out a two-second sequence started on creation, then requests the Main scene by its SceneId
 * name.
 */
#include "shell/SceneLoaderDelay.h"

#include "platform/runtime/Runtime.h"
#include "shell/SceneId.h"

namespace rr {

void SceneLoaderDelay::onCreate() {
    startSequence(loadGarage());
}

Sequence SceneLoaderDelay::loadGarage() {
    co_await realSeconds(2.0);
    runtime().loadSceneAsync(SceneId::Main.name);
}

} // namespace rr
