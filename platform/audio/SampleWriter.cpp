/*
 * Renders a note sample by sample, shaped by its envelope, and adds it to what the clip already
 * holds, so overlapping notes sum with no limit applied here.
 */
#include "platform/audio/SampleWriter.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/Oscillator.h"

#include <cmath>

namespace rr {

std::size_t SampleWriter::frameOf(double seconds) {
    // A negative time would become a huge index once cast to the unsigned type, so it counts as
    // the start.
    return seconds <= 0.0 ? 0
                          : static_cast<std::size_t>(std::llround(seconds * AudioClip::sampleRate));
}

void SampleWriter::addAt(std::size_t index, float value) {
    if (samples.empty())
        return;
    if (index >= samples.size()) {
        if (!wrap)
            return;
        // The modulo copes with a ring longer than the whole loop: in 100 samples, index 250 lands
        // on 50.
        index %= samples.size();
    }
    samples[index] += value;
}

void SampleWriter::add(const Note& note) {
    const std::size_t first = frameOf(note.start);
    const std::size_t count = frameOf(note.envelope.length(note.held));
    Oscillator wave(note.wave, note.frequency);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / AudioClip::sampleRate;
        addAt(first + i, note.gain * note.envelope.level(t, note.held) * wave.next());
    }
}

} // namespace rr
