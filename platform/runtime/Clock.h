#pragma once

#include <cstdint>

namespace rr {

// Game time. The time scale multiplies the frame's time before it reaches scaled time, so 0 is a
// pause and 0.3 slow motion; real time always advances by the unscaled frame time.
class Clock {
  public:
    // Windowed frames are measured; a frame longer than this is cut short so that a stall
    // (a breakpoint, a dragged window) never turns into a leap of game time.
    static constexpr float maxFrameSeconds = 0.1f;
    static constexpr float headlessFrameSeconds = 1.0f / 60.0f;

    float timeScale() const { return scale; }
    void setTimeScale(float value);
    float deltaTime() const { return scaledDelta; }
    float unscaledDeltaTime() const { return realDelta; }
    double time() const { return scaledTime; }
    double realTime() const { return realTimeTotal; }
    std::uint64_t frameCount() const { return frames; }

    void advance(float realSeconds);

  private:
    float scale = 1.0f;
    float scaledDelta = 0.0f;
    float realDelta = 0.0f;
    double scaledTime = 0.0;
    double realTimeTotal = 0.0;
    std::uint64_t frames = 0;
};

} // namespace rr
