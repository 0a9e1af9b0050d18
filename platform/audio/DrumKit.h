#pragma once

#include "platform/audio/Noise.h"
#include "platform/audio/SampleWriter.h"

namespace rr {

// The music loops' drums, drawn from sine sweeps and noise.
class DrumKit {
  public:
    explicit DrumKit(SampleWriter& writer) : writer(writer) {}

    void kick(double start, float gain);
    void snare(double start, float gain);
    void hat(double start, float gain);

  private:
    SampleWriter& writer;
    Noise noise{0xD2D2u};
};

} // namespace rr
