#include "platform/social/PlayGamesScreen.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

namespace rr {

void PlayGamesScreen::onCreate() {
    runtime().suspend(this);
}

void PlayGamesScreen::end(bool confirmed) {
    if (done)
        return;
    done = true;
    runtime().resume(this);
    runtime().destroy(object());
    Closed tell = std::move(closed);
    closed = nullptr;
    if (tell)
        tell(confirmed);
}

void PlayGamesScreen::onDestroy() {
    // Removed from outside (the game closing): give the game back and tell no one.
    runtime().resume(this);
    done = true;
    closed = nullptr;
}

} // namespace rr
