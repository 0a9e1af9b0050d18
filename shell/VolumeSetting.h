#pragma once

#include "platform/runtime/Script.h"
#include "shell/StoreKeys.h"

#include <string>
#include <string_view>

namespace rr {

class KeyValueStore;

// Gives the audio source beside it the stored volume of its kind, "Music" for a music player and
// "Sound" for an effect, when its object is created, so every screen plays at the volumes the
// player set on the garage's sliders. The garage sets its own two sources from the sliders.
class VolumeSetting : public Script {
  public:
    explicit VolumeSetting(const FixedKey& key) : key(key) {}

    void onCreate() override;
    // The stored volume as a source can play it: 0 to 1, and silent when the stored value is
    // no number at all.
    static float read(const KeyValueStore& store, const FixedKey& key);

    const FixedKey key; // keys::Music or keys::Sound
};

} // namespace rr
