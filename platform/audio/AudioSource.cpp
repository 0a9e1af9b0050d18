/*
 * Ties a scene object's sounds to the mixer, which does the actual playing. The mixer is looked up
 * in the runtime on first use and kept as a plain pointer beside a weak life token. Starting a
 * sound goes through canPlay(), which may bind the mixer; stopping, querying and releasing use
 * only one already bound.
 */
#include "platform/audio/AudioSource.h"

#include "platform/app/Log.h"
#include "platform/audio/AudioMixer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

namespace rr {

AudioSource::~AudioSource() {
    if (AudioMixer* m = boundMixer())
        m->release(*this);
}

// The pointer alone cannot tell that the mixer is gone, so an expired token counts as no mixer.
AudioMixer* AudioSource::boundMixer() const {
    return mixerPtr && !mixerLife.expired() ? mixerPtr : nullptr;
}

AudioMixer* AudioSource::mixer() {
    if (AudioMixer* m = boundMixer())
        return m;
    // A failed look-up is not remembered, so a mixer provided later is still found.
    mixerPtr = runtime().service<AudioMixer>();
    mixerLife = mixerPtr ? mixerPtr->lifeToken() : std::weak_ptr<const void>();
    return boundMixer();
}

bool AudioSource::canPlay(const ClipPtr& sound, const char* what) {
    if (!isActiveAndEnabled()) {
        Log::debug("\"", object().name(), "\" cannot play ", what, ": it is not enabled");
        return false;
    }
    if (!sound) {
        Log::warn("\"", object().name(), "\" has no clip to play as ", what);
        return false;
    }
    // Binds the mixer here, which lets play() and playOneShot() use mixer() without a null check.
    return mixer() != nullptr;
}

void AudioSource::play() {
    if (canPlay(clip, "its clip"))
        mixer()->start(*this, clip, false, 1.0f);
}

void AudioSource::playOneShot(ClipPtr oneShot, float volumeScale) {
    if (canPlay(oneShot, "a one-shot"))
        mixer()->start(*this, std::move(oneShot), true, volumeScale);
}

void AudioSource::stop() {
    if (AudioMixer* m = boundMixer())
        m->stop(*this);
}

bool AudioSource::isPlaying() const {
    const AudioMixer* m = boundMixer();
    return m && m->playing(*this);
}

void AudioSource::onEnable() {
    if (playOnEnable && clip)
        play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    if (AudioMixer* m = boundMixer())
        m->release(*this);
    // Forgetting the mixer keeps the destructor from releasing this source a second time.
    mixerPtr = nullptr;
    mixerLife.reset();
}

} // namespace rr
