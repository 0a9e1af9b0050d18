/*
 * Requests the "MainMenuNew" scene as soon as the script is created.
 */
#include "shell/LoaderToMainMenu.h"

#include "platform/runtime/Runtime.h"

namespace rr {

void LoaderToMainMenu::onCreate() {
    runtime().loadScene("MainMenuNew");
}

} // namespace rr
