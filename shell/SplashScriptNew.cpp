/*
 * Loads the scene directly from onCreate, so loaderScene must already be set by then.
 */
#include "shell/SplashScriptNew.h"

#include "platform/runtime/Runtime.h"

namespace rr {

void SplashScriptNew::onCreate() {
    runtime().loadScene(loaderScene);
}

} // namespace rr
