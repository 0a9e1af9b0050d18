#pragma once

#include "platform/audio/MixSnapshot.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace rr {

// The audio thread's half of the mixer: keeps its own play position for every sound it has
// been handed, so playback runs on the device's clock, and sums the sounds into the output.
// Every change of loudness (volume, mute, stop, pause) is a short ramp, never a step, which
// would click; the sum is held under full scale by a limiter. Nothing here allocates or locks.
class MixRenderer {
  public:
    // 10 ms: long enough not to click, short enough to feel immediate.
    static constexpr int rampFrames = 441;
    // The loudest sample the mix gives. Sounds that together go over it are turned down at once
    // and come back up over limiterReleaseFrames, so a crowded moment ducks instead of clipping.
    static constexpr float ceiling = 0.95f;
    static constexpr int limiterReleaseFrames = 4410;

    // Writes `frames` frames of `channels` interleaved channels (the same mono mix on each).
    void render(const MixSnapshot& snapshot, float* out, int frames, int channels);
    std::uint64_t framesRendered() const { return rendered.load(std::memory_order_relaxed); }

  private:
    static constexpr int blockFrames = 256;

    struct Voice {
        std::uint64_t id = 0;
        const AudioClip* clip = nullptr;
        double position = 0.0;
        float gain = 0.0f;
        float targetGain = 0.0f;
        float pauseLevel = 1.0f;
        float targetPause = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool stopping = false;
        bool finished = false;
    };

    void reconcile(const MixSnapshot& snapshot);
    const Voice* find(std::uint64_t id) const;
    static Voice begin(const VoiceState& state);
    static void steer(Voice& voice, const VoiceState& state, const MixSnapshot& snapshot);
    void renderBlock(float* out, int frames, int channels);
    static void renderVoice(Voice& voice, float* mono, int frames);
    float limit(float sample);

    std::array<Voice, MixSnapshot::capacity> voices{};
    std::array<Voice, MixSnapshot::capacity> scratch{};
    int count = 0;
    std::array<float, blockFrames> mono{};
    float master = 1.0f;
    float targetMaster = 1.0f;
    float limiterGain = 1.0f;
    std::atomic<std::uint64_t> rendered{0};
};

} // namespace rr
