#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/VoiceState.h"

#include <array>

namespace rr {

// Everything the audio thread needs for the next stretch of sound, written whole by the game
// thread once a frame.
struct MixSnapshot {
    static constexpr int capacity = 64;

    std::array<VoiceState, capacity> voices{};
    // Holds every clip named above for as long as this snapshot can still be read, so the game
    // thread may drop a clip while its last samples are being played.
    std::array<ClipPtr, capacity> clips{};
    int count = 0;
    float masterVolume = 1.0f;
    bool paused = false;
    bool suspended = false;
};

} // namespace rr
