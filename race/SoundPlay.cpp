/*
 * Plays sounds on the AudioSource of the object passed in, and does nothing when the object or its
 * source is absent.
 */
#include "race/SoundPlay.h"

#include "platform/audio/AudioSource.h"
#include "platform/runtime/SceneObject.h"
#include "shell/ProgressStore.h"

namespace rr {

void SoundPlay::click(const Ref<SceneObject>& player, const ProgressStore& store) {
    if (store.getInt(keys::Sound) != 1)
        return;
    if (SceneObject* holder = player.get())
        if (AudioSource* source = holder->get<AudioSource>()) {
            // Unmuted first, so a source muted elsewhere is still heard once the setting allows
            // clicks.
            source->mute = false;
            source->play();
        }
}

void SoundPlay::once(const Ref<SceneObject>& player, const ClipPtr& clip) {
    if (!clip)
        return;
    if (SceneObject* holder = player.get())
        if (AudioSource* source = holder->get<AudioSource>())
            source->playOneShot(clip);
}

} // namespace rr
