#pragma once

#include <cstdint>
#include <string>

namespace rr {

class AudioMixer;

// The sound card, fed by the mixer: SDL2's default output device, 32-bit float stereo at the
// mixer's rate (SDL converts if the card wants another), in buffers of 1024 frames. Where no
// device can be opened (no sound card, no sound server, a driver SDL does not have) it says so
// in one line and stays silent; the mixer goes on by the game's clock and nothing else changes.
// SDL's "dummy" driver opens and pulls the mix in real time without a sound.
//
// Close the device (destroy this) before the mixer goes: SDL's audio thread calls mix() until
// then.
class SdlAudioDevice {
  public:
    static constexpr int bufferFrames = 1024;
    static constexpr int channels = 2;

    explicit SdlAudioDevice(AudioMixer& mixer);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool isOpen() const { return device != 0; }
    // SDL's name of the audio driver in use; empty when silent.
    const std::string& driver() const { return driverName; }

  private:
    bool start();
    bool openDevice();
    void close();

    AudioMixer& mixer;
    std::uint32_t device = 0;
    bool audioStarted = false;
    std::string driverName;
};

} // namespace rr
