/*
 * Synthesises the game's sound effects from oscillators, seeded noise and filters. Each recipe
 * sizes a buffer in samples, fills it, levels it and hands it over as an immutable shared clip.
 * Because levelling comes last, the gains inside a recipe set the balance between its layers, not
 * the final loudness. The burn and wind loops are rendered longer than needed and folded onto
 * their own start before that.
 */
#include "platform/audio/EffectClips.h"

#include "platform/audio/ClipShaping.h"
#include "platform/audio/Decay.h"
#include "platform/audio/Noise.h"
#include "platform/audio/Oscillator.h"
#include "platform/audio/SampleWriter.h"
#include "platform/audio/StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace rr {

namespace {

constexpr float effectPeak = 0.9f;
constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;

float secondsAt(std::size_t i) {
    return static_cast<float>(i) / AudioClip::sampleRate;
}

// A mix that peaks at 2.0 is scaled by 0.45 to peak at 0.9.
ClipPtr finish(const char* name, std::vector<float> samples) {
    ClipShaping::normalise(samples, effectPeak);
    return std::make_shared<const AudioClip>(name, std::move(samples));
}

// A struck bell: partials off the harmonic series, the higher ones dying first.
struct BellPartial {
    float ratio;
    float gain;
    float decay;
};
// The ratio multiplies the bell's base frequency and the decay is a time constant in seconds: on a
// 1000 Hz bell the third partial rings at 2760 Hz and falls to about a third in 0.18 s.
constexpr BellPartial bellPartials[] = {
    {1.0f, 1.0f, 0.45f}, {2.0f, 0.5f, 0.25f},  {2.76f, 0.35f, 0.18f},
    {4.07f, 0.2f, 0.1f}, {5.4f, 0.12f, 0.07f},
};

// Each partial rings until the buffer ends; a start past the end writes nothing.
void addBell(std::vector<float>& samples, double start, float frequency, float gain) {
    SampleWriter writer(samples, false);
    const std::size_t first = SampleWriter::frameOf(start);
    for (const BellPartial& p : bellPartials) {
        Oscillator partial(Waveform::Sine, frequency * p.ratio);
        Decay ring(p.decay);
        for (std::size_t i = 0; first + i < samples.size(); ++i) {
            // The level climbs from zero over 2 ms, about 88 samples, which softens the onset.
            const float strike = std::min(1.0f, secondsAt(i) / 0.002f);
            writer.addAt(first + i, gain * p.gain * strike * ring.next() * partial.next());
        }
    }
}

// Where the nitro's band sits over time: a sweep up as the bottle opens, then a slow fall.
float nitroCutoff(float t) {
    constexpr float rise = 0.35f;
    if (t < rise)
        return 400.0f + (3200.0f - 400.0f) * t / rise;
    // Timed for a 1.5 s clip: 3200 Hz at 0.35 s falls to 1200 Hz at 0.35 + 1.15 = 1.5 s, where
    // min() holds it.
    return 3200.0f - (3200.0f - 1200.0f) * std::min(1.0f, (t - rise) / 1.15f);
}

// Three joined pieces: up to 1 in 0.04 s, down to 0.7 where the fade begins, then to 0 at the end.
// With a length of 1.5, both later formulas give 0.7 at t = 1.1, so the level does not step there.
float nitroLevel(float t, float length) {
    constexpr float attack = 0.04f;
    constexpr float fade = 0.4f;
    if (t < attack)
        return t / attack;
    if (t > length - fade)
        return 0.7f * std::max(0.0f, (length - t) / fade);
    return 1.0f - 0.3f * (t - attack) / (length - fade - attack);
}

} // namespace

ClipPtr EffectClips::click() {
    std::vector<float> samples(SampleWriter::frameOf(0.03));
    Noise noise(0xC11Cu);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = secondsAt(i);
        const float tone = std::sin(twoPi * 1800.0f * t) * std::exp(-t / 0.004f);
        // The noise tick dies five times faster than the tone, so it colours just the first
        // instant.
        const float tick = 0.5f * noise.next() * std::exp(-t / 0.0008f);
        samples[i] = tone + tick;
    }
    return finish("click", std::move(samples));
}

ClipPtr EffectClips::coin() {
    std::vector<float> samples(SampleWriter::frameOf(0.06));
    SampleWriter writer(samples, false);
    writer.add({0.0,
                0.018,
                Note::frequencyOf(95),
                0.6f,
                Waveform::Square,
                {0.001f, 0.015f, 0.3f, 0.005f}});
    writer.add({0.018,
                0.03,
                Note::frequencyOf(100),
                0.8f,
                Waveform::Square,
                {0.001f, 0.03f, 0.0f, 0.012f}});
    return finish("coin", std::move(samples));
}

ClipPtr EffectClips::star() {
    std::vector<float> samples(SampleWriter::frameOf(0.9));
    addBell(samples, 0.0, Note::frequencyOf(88), 1.0f);
    // A second, higher strike a moment later: the sparkle.
    addBell(samples, 0.08, Note::frequencyOf(95), 0.5f);
    return finish("star", std::move(samples));
}

ClipPtr EffectClips::nitro() {
    constexpr float length = 1.5f;
    std::vector<float> samples(SampleWriter::frameOf(length));
    Noise noise(0x5EEDu);
    StateVariableFilter hiss;
    StateVariableFilter rumble;
    rumble.setCutoff(180.0f, 0.7f);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = secondsAt(i);
        const float n = noise.next();
        // A new cutoff every 32 samples is a smooth sweep to the ear, at a fraction of the cost.
        if (i % 32 == 0)
            hiss.setCutoff(nitroCutoff(t), 1.8f);
        // One noise sample drives both filters, the band of one for the hiss and the low output of
        // the other for the rumble.
        const float body = hiss.process(n).band + 2.5f * rumble.process(n).low;
        samples[i] = nitroLevel(t, length) * body;
    }
    return finish("nitro", std::move(samples));
}

ClipPtr EffectClips::nitroBurn() {
    const std::size_t loop = SampleWriter::frameOf(1.5);
    const std::size_t overlap = SampleWriter::frameOf(0.15);
    std::vector<float> samples(loop + overlap);
    Noise noise(0xB0A5u);
    StateVariableFilter hiss;
    hiss.setCutoff(1400.0f, 1.2f);
    StateVariableFilter rumble;
    rumble.setCutoff(160.0f, 0.7f);
    for (float& s : samples) {
        const float n = noise.next();
        s = hiss.process(n).band + 2.0f * rumble.process(n).low;
    }
    // The fold makes the first sample the one rendered right after the last kept sample, so the
    // wrap is continuous. It comes before levelling because blending can change the peak.
    ClipShaping::foldLoop(samples, overlap);
    // Under the rush that opens it and under the engine: a bed, not a second whoosh.
    ClipShaping::normalise(samples, 0.4f);
    return std::make_shared<const AudioClip>("nitroBurn", std::move(samples));
}

ClipPtr EffectClips::wind() {
    const std::size_t loop = SampleWriter::frameOf(2.0);
    const std::size_t overlap = SampleWriter::frameOf(0.2);
    std::vector<float> samples(loop + overlap);
    Noise noise(0x3A1Du);
    StateVariableFilter air;
    StateVariableFilter gust;
    gust.setCutoff(2.0f, 0.7f); // a slow swell, so the air never sounds like a steady hiss
    Noise swell(0x6057u);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The clamp keeps drift between 0.2 and 1, which gives a cutoff of 600 to 1000 Hz and a
        // level of 0.68 to 1. The gust filter advances on every sample, although the cutoff takes
        // up drift on one in 32.
        const float drift = std::clamp(0.5f + 40.0f * gust.process(swell.next()).low, 0.2f, 1.0f);
        if (i % 32 == 0)
            air.setCutoff(500.0f + 500.0f * drift, 0.9f);
        samples[i] = (0.6f + 0.4f * drift) * air.process(noise.next()).band;
    }
    ClipShaping::foldLoop(samples, overlap);
    return finish("wind", std::move(samples));
}

ClipPtr EffectClips::squeal() {
    // The tone and its wobble repeat a whole number of times in the loop, so it joins itself.
    constexpr double length = 1.0;
    std::vector<float> samples(SampleWriter::frameOf(length));
    Noise noise(0x5C2Eu);
    StateVariableFilter rubber;
    rubber.setCutoff(2400.0f, 2.0f);
    Oscillator wobble(Waveform::Sine, 7.0);
    Oscillator screech(Waveform::Triangle, 1100.0);
    Oscillator upper(Waveform::Sine, 1650.0);
    for (float& s : samples) {
        const float w = wobble.next();
        // Both tones bend together: 1650 + 90w is 1.5 times 1100 + 60w, so the interval between
        // them holds through the wobble.
        screech.setFrequency(1100.0 + 60.0 * w);
        upper.setFrequency(1650.0 + 90.0 * w);
        s = 0.55f * screech.next() + 0.25f * upper.next() +
            0.6f * rubber.process(noise.next()).band;
    }
    return finish("squeal", std::move(samples));
}

ClipPtr EffectClips::thump() {
    std::vector<float> samples(SampleWriter::frameOf(0.4));
    Noise noise(0x7A3Bu);
    StateVariableFilter crunch;
    crunch.setCutoff(700.0f, 0.8f);
    Oscillator body(Waveform::Sine, 90.0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = secondsAt(i);
        // The pitch drops from 98 Hz towards 38 Hz, passing about 60 Hz at 0.05 s. This replaces
        // the constructor's 90 Hz before the first sample is drawn.
        body.setFrequency(38.0 + 60.0 * std::exp(-t / 0.05f));
        const float strike = std::min(1.0f, t / 0.003f);
        const float thud = body.next() * std::exp(-t / 0.12f);
        const float grit = 0.5f * crunch.process(noise.next()).low * std::exp(-t / 0.03f);
        samples[i] = strike * (thud + grit);
    }
    return finish("thump", std::move(samples));
}

ClipPtr EffectClips::complete() {
    std::vector<float> samples(SampleWriter::frameOf(1.5));
    SampleWriter writer(samples, false);
    constexpr int arpeggio[] = {72, 76, 79, 84};
    const Envelope pluck{0.004f, 0.06f, 0.6f, 0.05f};
    // The notes enter at 0, 0.11, 0.22 and 0.33 s, and the held chord follows at 0.45 s, about one
    // step later.
    for (int i = 0; i < 4; ++i)
        writer.add({0.11 * i, 0.1, Note::frequencyOf(arpeggio[i]), 0.5f, Waveform::Square, pluck});
    const Envelope held{0.01f, 0.3f, 0.5f, 0.4f};
    for (int note : arpeggio) {
        // The chord reuses the arpeggio's notes, each as a square wave with a quieter triangle
        // beside it.
        writer.add({0.45, 0.6, Note::frequencyOf(note), 0.3f, Waveform::Square, held});
        writer.add({0.45, 0.6, Note::frequencyOf(note), 0.2f, Waveform::Triangle, held});
    }
    writer.add({0.45, 0.6, Note::frequencyOf(48), 0.5f, Waveform::Triangle, held});
    return finish("complete", std::move(samples));
}

} // namespace rr
