/*
 * Adds drum hits to the writer's samples, each with its own oscillator or decays started afresh,
 * so overlapping hits do not disturb one another. The noise generator alone carries over: snare
 * and hat both draw from it, so the order of calls shapes their samples.
 */
#include "platform/audio/DrumKit.h"

#include "platform/audio/Decay.h"
#include "platform/audio/Oscillator.h"

namespace rr {

// The pitch falls from 45 + 75 = 120 Hz towards 45 Hz; after 0.03 s it is about 45 + 75 * 0.37 =
// 73 Hz.
void DrumKit::kick(double start, float gain) {
    const std::size_t first = SampleWriter::frameOf(start);
    const std::size_t count = SampleWriter::frameOf(0.2);
    Oscillator body(Waveform::Sine, 120.0);
    Decay level(0.09f);
    Decay sweep(0.03f);
    for (std::size_t i = 0; i < count; ++i) {
        // The drop in pitch is the punch of a kick.
        body.setFrequency(45.0 + 75.0 * sweep.next());
        writer.addAt(first + i, gain * level.next() * body.next());
    }
}

void DrumKit::snare(double start, float gain) {
    const std::size_t first = SampleWriter::frameOf(start);
    const std::size_t count = SampleWriter::frameOf(0.18);
    Oscillator body(Waveform::Sine, 190.0);
    Decay rattle(0.06f);
    Decay thud(0.04f);
    for (std::size_t i = 0; i < count; ++i) {
        const float value = noise.next() * rattle.next() + 0.6f * thud.next() * body.next();
        writer.addAt(first + i, gain * value);
    }
}

void DrumKit::hat(double start, float gain) {
    const std::size_t first = SampleWriter::frameOf(start);
    const std::size_t count = SampleWriter::frameOf(0.05);
    Decay level(0.015f);
    // Starting from zero lets the first noise sample through whole.
    float previous = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float n = noise.next();
        // The difference of successive noise samples keeps only the hiss.
        writer.addAt(first + i, gain * (n - previous) * level.next());
        previous = n;
    }
}

} // namespace rr
