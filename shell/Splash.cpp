/*
 * Schedules a delayed call that loads build index 1, whatever scene is current.
 */
#include "shell/Splash.h"

#include "platform/runtime/Runtime.h"

namespace rr {

void Splash::onCreate() {
    invoke(2.0f, &Splash::PlayScene);
}

void Splash::PlayScene() {
    runtime().loadScene(1);
}

} // namespace rr
