/*
 * Reads the wave at the current phase, then moves the phase on by a step in cycles per sample.
 */
#include "platform/audio/Oscillator.h"

#include "platform/audio/AudioClip.h"

namespace rr {

void Oscillator::setFrequency(double hertz) {
    step = hertz / AudioClip::sampleRate;
}

float Oscillator::next() {
    const float now = waveformSample(wave, phase);
    phase += step;
    // One subtraction is enough while the frequency stays below the sample rate, as the step is
    // then under one cycle.
    if (phase >= 1.0)
        phase -= 1.0;
    return now;
}

} // namespace rr
