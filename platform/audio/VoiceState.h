#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rr {

class AudioClip;

// One sound as the game thread hands it to the audio thread: plain values only, so the audio
// thread never reaches a scene object or a component.
struct VoiceState {
    std::uint64_t id = 0; // new for every start of a sound
    const AudioClip* clip = nullptr;
    double position = 0.0; // frames into the clip, by the game's clock
    float gain = 0.0f;     // volume times the one-shot's scale; 0 when muted
    float pitch = 1.0f;
    bool loop = false;
    bool stopping = false; // fade out and forget
    bool ignoresPause = false;

    static constexpr float minPitch = 0.1f;
    static constexpr float maxPitch = 3.0f;
    // Values from a script as the mixer can use them: a pitch that is not a number plays at 1,
    // a volume that is not one is silent.
    static float usablePitch(float p) {
        return std::isfinite(p) ? std::clamp(p, minPitch, maxPitch) : 1.0f;
    }
    static float usableVolume(float v) {
        return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    }
};

} // namespace rr
