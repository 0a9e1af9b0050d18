#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixRenderer.h"
#include "platform/audio/SnapshotExchange.h"
#include "platform/audio/VoiceTable.h"

#include <cstdint>
#include <memory>

namespace rr {

class AudioSource;
class Runtime;

// Mixes every playing audio source. It runs on two threads: the game thread starts and stops
// sounds and calls update() once a frame, which hands a snapshot of every sound to the audio
// thread; the audio thread (a sound device's callback) calls mix(), which reads only that
// snapshot and never waits for the game. Without a device nobody calls mix() and the sounds
// still play out by the game's clock, so the game behaves the same headless.
//
// Sound runs in real time: the time scale does not slow it. The global pause holds every
// source where it is (those that ignore the pause go on) until it is cleared; the app's
// suspension (a full-screen ad over the game) holds every sound.
class AudioMixer {
  public:
    static constexpr int sampleRate = AudioClip::sampleRate;
    // How long a change of loudness takes on the audio thread.
    static constexpr int rampFrames = MixRenderer::rampFrames;

    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Offers this mixer to the runtime's audio sources and updates it at the end of every frame
    // with the frame's real time; the runtime's suspension then sets the mixer's. Keep the mixer
    // until the runtime is gone (make it first, destroy it after): sources reach it until they
    // are destroyed themselves.
    void attach(Runtime& runtime);

    // The engine's global audio pause, which the game's screens set and clear.
    void setPaused(bool on) { pauseFlag = on; }
    bool paused() const { return pauseFlag; }
    // The app's hold on all sound, apart from the game's pause so neither clears the other.
    void setSuspended(bool on) { suspendFlag = on; }
    bool suspended() const { return suspendFlag; }
    // 0 to 1, over every source.
    void setMasterVolume(float volume);
    float masterVolume() const { return master; }

    // Game thread: moves every sound on by `realSeconds`, then hands the new state over.
    void update(float realSeconds);
    // Sounds playing, ending or fading out.
    int voiceCount() const { return table.size(); }

    // Audio thread: `frames` frames of `channels` interleaved float samples at sampleRate.
    void mix(float* out, int frames, int channels);
    std::uint64_t framesMixed() const { return renderer.framesRendered(); }

    // What a source holds to learn whether this mixer is still there.
    std::weak_ptr<const void> lifeToken() const { return life; }

  private:
    friend class AudioSource;
    void start(const AudioSource& owner, ClipPtr clip, bool oneShot, float volumeScale);
    void stop(const AudioSource& owner) { table.stop(owner, true); }
    void release(const AudioSource& owner) { table.release(owner); }
    bool playing(const AudioSource& owner) const { return table.playing(owner); }
    void publish();

    VoiceTable table;
    SnapshotExchange exchange;
    MixRenderer renderer;
    float master = 1.0f;
    bool pauseFlag = false;
    bool suspendFlag = false;
    bool overflowTold = false;
    std::shared_ptr<const int> life = std::make_shared<const int>(0);
};

} // namespace rr
