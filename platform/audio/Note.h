#pragma once

#include "platform/audio/Envelope.h"
#include "platform/audio/Waveform.h"

namespace rr {

// One pitched note of a synthesised clip; times in seconds from the clip's start.
struct Note {
    double start = 0.0;
    double held = 0.1;
    float frequency = 440.0f;
    float gain = 1.0f;
    Waveform wave = Waveform::Sine;
    Envelope envelope;

    // The frequency of a MIDI note number (69 is A4, 440 Hz).
    static float frequencyOf(int midiNote);
};

} // namespace rr
