/*
 * Collects the game thread's sounds in a voice table and passes them to the audio thread as
 * snapshots. Each update() advances the table, then publish() fills the exchange's back snapshot
 * and hands it over, and mix() renders the latest one. A change of volume, pause or suspension is
 * therefore heard only after the next publish.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"

#include <utility>

namespace rr {

void AudioMixer::attach(Runtime& runtime) {
    runtime.provide<AudioMixer>(this);
    std::weak_ptr<const void> alive = lifeToken();
    Runtime* rt = &runtime;
    runtime.onFrameEnd([this, alive, rt] {
        // The weak token shows whether the mixer still exists before `this` is used.
        if (alive.expired())
            return;
        // Set before update(), so this frame's snapshot already carries the change.
        setSuspended(rt->suspended());
        update(rt->suspended() ? rt->overlayDeltaTime() : rt->clock().unscaledDeltaTime());
    });
}

void AudioMixer::setMasterVolume(float volume) {
    master = VoiceState::usableVolume(volume);
}

void AudioMixer::start(const AudioSource& owner, ClipPtr clip, bool oneShot, float volumeScale) {
    table.start(owner, std::move(clip), oneShot, volumeScale);
}

void AudioMixer::update(float realSeconds) {
    table.advance(realSeconds, pauseFlag, suspendFlag);
    publish();
}

void AudioMixer::publish() {
    MixSnapshot& next = exchange.back();
    const int dropped = table.fill(next);
    next.masterVolume = master;
    next.paused = pauseFlag;
    next.suspended = suspendFlag;
    exchange.publish();
    // Warns once per mixer, not on every crowded frame.
    if (dropped > 0 && !overflowTold) {
        Log::warn("more than ", MixSnapshot::capacity, " sounds at once; the newest are not heard");
        overflowTold = true;
    }
}

void AudioMixer::mix(float* out, int frames, int channels) {
    renderer.render(exchange.latest(), out, frames, channels);
}

} // namespace rr
