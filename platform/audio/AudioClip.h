#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rr {

// A sound: mono float samples in [-1, 1] at the game's one sample rate. Clips are immutable and
// shared, so a clip can play on many sources at once and on the audio thread while the game
// thread lets go of it.
class AudioClip {
  public:
    static constexpr int sampleRate = 44100;

    AudioClip(std::string name, std::vector<float> samples);

    const std::string& name() const { return clipName; }
    std::span<const float> samples() const { return data; }
    std::size_t frameCount() const { return data.size(); }
    double seconds() const { return static_cast<double>(data.size()) / sampleRate; }

  private:
    std::string clipName;
    std::vector<float> data;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

} // namespace rr
