#include "platform/audio/EngineClip.h"

#include "platform/audio/ClipShaping.h"
#include "platform/audio/Decay.h"
#include "platform/audio/Noise.h"
#include "platform/audio/Oscillator.h"
#include "platform/audio/SampleWriter.h"
#include "platform/audio/StateVariableFilter.h"

#include <utility>

namespace rr {

namespace {

constexpr float enginePeak = 0.8f;
// The cylinders do not fire quite alike; the unevenness is what makes it lope.
constexpr float cylinderGain[] = {1.0f, 0.82f, 0.93f, 0.78f};
constexpr float exhaustHertz = 160.0f;
constexpr float pulseDecay = 0.007f;
constexpr double pulseSeconds = 0.03;
constexpr double foldSeconds = 0.05;

void addFiring(SampleWriter& writer, std::size_t first, float gain, float crackGain, Noise& noise) {
    const std::size_t count = SampleWriter::frameOf(pulseSeconds);
    Oscillator exhaust(Waveform::Sine, exhaustHertz);
    Decay thump(pulseDecay);
    Decay crack(0.004f);
    for (std::size_t j = 0; j < count; ++j) {
        const float value = thump.next() * exhaust.next() + crackGain * noise.next() * crack.next();
        writer.addAt(first + j, gain * value);
    }
}

void addRumble(std::vector<float>& samples) {
    Oscillator firing(Waveform::Sine, EngineClip::firingHertz);
    // Half the firing rate: each cylinder fires every other turn of the crank.
    Oscillator crank(Waveform::Sine, EngineClip::firingHertz * 0.5);
    for (float& s : samples)
        s += 0.3f * firing.next() + 0.15f * crank.next();
}

// Takes the edge off the cracks, as the exhaust pipe does.
void muffle(std::vector<float>& samples, float cutoff) {
    StateVariableFilter pipe;
    pipe.setCutoff(cutoff, 0.7f);
    for (float& s : samples)
        s = pipe.process(s).low;
}

ClipPtr render(const char* name, float cutoff, float crackGain) {
    // Rendered a little long: the extra is folded over the start so the loop has no seam.
    const std::size_t loop = SampleWriter::frameOf(EngineClip::loopSeconds);
    const std::size_t overlap = SampleWriter::frameOf(foldSeconds);
    std::vector<float> samples(loop + overlap);
    SampleWriter writer(samples, false);
    Noise noise(0xE17Eu);
    const double interval = 1.0 / EngineClip::firingHertz;
    for (int k = 0; k * interval < EngineClip::loopSeconds + foldSeconds; ++k)
        addFiring(writer, SampleWriter::frameOf(k * interval), cylinderGain[k % 4], crackGain,
                  noise);
    addRumble(samples);
    muffle(samples, cutoff);
    ClipShaping::foldLoop(samples, overlap);
    ClipShaping::normalise(samples, enginePeak);
    return std::make_shared<const AudioClip>(name, std::move(samples));
}

} // namespace

ClipPtr EngineClip::make() {
    return render("engine", 900.0f, 0.25f);
}

ClipPtr EngineClip::makeCoast() {
    return render("engineCoast", 320.0f, 0.05f);
}

} // namespace rr
