/*
 * Finds the run's session in the runtime's slot, first making it on an inactive object of the kept
 * scene if the slot is empty.
 */
#include "shell/GameSession.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

namespace rr {

GameSession& GameSession::of(Runtime& runtime) {
    Ref<GameSession>& slot = runtime.instanceSlot<GameSession>();
    if (!slot) {
        SceneObject& keeper = runtime.keptScene().create("GameSession");
        keeper.setActive(false);
        slot = &keeper.add<GameSession>();
    }
    return *slot;
}

} // namespace rr
