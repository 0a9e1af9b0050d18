#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixSnapshot.h"

#include <cstdint>
#include <vector>

namespace rr {

class AudioSource;

// The game thread's half of the mixer: every sound that is playing, ending or fading out, with
// where it is by the game's clock. This is what a source's isPlaying() reads, so the game
// behaves the same whether or not a device is listening.
class VoiceTable {
  public:
    // A one-shot beyond this many on one source replaces that source's oldest.
    static constexpr int oneShotsPerSource = 8;
    // How long a finished or stopped sound stays in the snapshots, so the audio thread, whose
    // clock runs a little apart from the game's, plays it out or fades it rather than cutting.
    static constexpr float endingSeconds = 0.25f;
    static constexpr float stoppingSeconds = 0.1f;

    void start(const AudioSource& owner, ClipPtr clip, bool oneShot, float volumeScale);
    // Fades out the owner's main sound, or all its sounds.
    void stop(const AudioSource& owner, bool oneShotsToo);
    // Fades out all the owner's sounds and forgets it: it is going away.
    void release(const AudioSource& owner);
    bool playing(const AudioSource& owner) const;
    // Sounds playing, ending or fading.
    int size() const { return static_cast<int>(voices.size()); }

    // Moves the sounds on by `seconds`, then takes their owners' volume, pitch, mute and loop.
    void advance(float seconds, bool paused, bool suspended);
    // Writes the sounds into a snapshot; returns how many did not fit.
    int fill(MixSnapshot& snapshot);

  private:
    enum class Phase { Playing, Ending, Stopping };
    struct Voice {
        std::uint64_t id = 0;
        ClipPtr clip;
        const AudioSource* owner = nullptr;
        double position = 0.0;
        float volumeScale = 1.0f;
        float gain = 0.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool oneShot = false;
        bool ignoresPause = false;
        bool fresh = true; // started this frame: the frame's time was not its time
        Phase phase = Phase::Playing;
        float linger = 0.0f;
        int publishes = 0;
    };

    void retire(Voice& voice, Phase phase, float seconds);
    void limitOneShots(const AudioSource& owner);
    void move(Voice& voice, float seconds, bool held);
    static void takeFromOwner(Voice& voice);
    static bool expired(const Voice& voice);

    std::vector<Voice> voices;
    std::uint64_t nextId = 1;
};

} // namespace rr
