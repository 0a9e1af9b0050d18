#pragma once

#include "platform/audio/Waveform.h"

namespace rr {

// A wave at a frequency that may change from sample to sample (a kick's falling pitch): the
// phase is carried on, so a change never breaks the wave.
class Oscillator {
  public:
    Oscillator(Waveform wave, double hertz) : wave(wave) { setFrequency(hertz); }
    void setFrequency(double hertz);
    // The wave now, then one sample on.
    float next();

  private:
    Waveform wave;
    double phase = 0.0;
    double step = 0.0;
};

} // namespace rr
