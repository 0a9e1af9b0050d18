/*
 * Sets the neighbouring audio source's volume once, at creation; lacking a store or source, it
 * leaves the volume alone.
 */
#include "shell/VolumeSetting.h"

#include "platform/audio/AudioSource.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/store/KeyValueStore.h"

#include <algorithm>
#include <cmath>

namespace rr {

void VolumeSetting::onCreate() {
    const KeyValueStore* store = runtime().service<KeyValueStore>();
    AudioSource* source = object().get<AudioSource>();
    if (store && source)
        source->volume = read(*store, key);
}

float VolumeSetting::read(const KeyValueStore& store, const FixedKey& key) {
    const float stored = store.getFloat(key.name);
    // std::clamp would pass NaN through, so it is tested first: 1.7 gives 1, infinity gives 0.
    return std::isfinite(stored) ? std::clamp(stored, 0.0f, 1.0f) : 0.0f;
}

} // namespace rr
