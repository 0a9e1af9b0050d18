#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Component.h"

#include <memory>

namespace rr {

class AudioMixer;

// A sound on a scene object. Set the fields at any time: the mixer takes volume, pitch, mute
// and loop every frame. play() starts `clip` from its beginning (again, if it was playing);
// playOneShot() lays a clip over whatever plays, at the source's volume and pitch, and plays it
// once. A source stops when its object is disabled or destroyed. It plays through the runtime's
// AudioMixer; where there is none (a bare runtime in a test) it stays silent and never plays.
class AudioSource : public Component {
  public:
    ClipPtr clip;
    float volume = 1.0f; // 0 to 1: the player's setting for this kind of sound
    // 0 to 1 under `volume`: how loud the game plays it now (an engine off the throttle), so
    // the player's setting stays as the sliders set it.
    float level = 1.0f;
    float pitch = 1.0f; // playback speed, 0.1 to 3; 2 is an octave up in half the time
    bool loop = false;
    bool mute = false;         // silent, but keeps playing, so unmuting carries on from there
    bool playOnEnable = false; // plays `clip` each time the source becomes enabled
    bool ignoresPause = false; // plays through the global audio pause (menu clicks)

    void play();
    void playOneShot(ClipPtr oneShot, float volumeScale = 1.0f);
    // Stops the clip and every one-shot, with a fade too short to hear as one.
    void stop();
    // The clip or a one-shot is still playing (a muted or paused one counts).
    bool isPlaying() const;

    ~AudioSource() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    AudioMixer* mixer();
    AudioMixer* boundMixer() const;
    bool canPlay(const ClipPtr& sound, const char* what);

    AudioMixer* mixerPtr = nullptr;
    std::weak_ptr<const void> mixerLife;
};

} // namespace rr
