#include "shell/GameSession.h"

#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/store/KeyValueStore.h"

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

KeyValueStore& GameSession::store() {
    if (KeyValueStore* kv = runtime().service<KeyValueStore>())
        return *kv;
    if (!spareStore) {
        Log::error("session: no progress store; nothing of this run is saved");
        spareStore = KeyValueStore::inMemory();
    }
    return *spareStore;
}

} // namespace rr
