/*
 * Asks for the MainMenuNew scene as soon as its script is created.
 */
#include "shell/LoaderToMainMenu.h"

#include "platform/runtime/Runtime.h"
#include "shell/SceneId.h"

namespace rr {

void LoaderToMainMenu::onCreate() {
    runtime().loadScene(SceneId::MainMenuNew.name);
}

} // namespace rr
