#include "platform/audio/MusicClips.h"

#include "platform/audio/ClipShaping.h"
#include "platform/audio/DrumKit.h"
#include "platform/audio/SampleWriter.h"
#include "platform/audio/StateVariableFilter.h"

#include <array>
#include <string>
#include <utility>

namespace rr {

namespace {

constexpr int steps = MusicClips::bars * MusicClips::stepsPerBar;
constexpr int rest = 0;
constexpr int hold = -1;
constexpr float musicPeak = 0.6f;

struct Song {
    float bpm;
    std::array<int, MusicClips::bars> roots;            // the bass's MIDI note per bar
    std::array<int, MusicClips::stepsPerBar> bassSteps; // semitones over the root per eighth
    std::array<int, steps> melody; // MIDI note per eighth; rest, or hold to lengthen the last
    Waveform lead;
    // One bar of eighths per drum, 'x' for a hit.
    const char* kick;
    const char* snare;
    const char* hat;
};

// A driving A minor, a bouncing C major and a quick E minor.
constexpr Song songs[MusicClips::count] = {
    {128.0f,
     {45, 41, 48, 43},
     {0, 12, 0, 12, 0, 12, 7, 12},
     {76, hold, 81, hold, 79, 76,   74, 76, 72, hold, 74, 76, hold, hold, 72,   69,
      67, 72,   76, hold, 79, hold, 76, 72, 74, hold, 71, 74, 79,   hold, hold, rest},
     Waveform::Square,
     "x...x...",
     "..x...x.",
     ".x.x.x.x"},
    {112.0f,
     {48, 45, 41, 43},
     {0, 0, 7, 0, 12, 0, 7, 0},
     {72, 76, 79, hold, 76, hold, 72, 74,   76, hold, 72, 69,   hold, hold, rest, 69,
      69, 72, 77, hold, 76, 74,   72, hold, 71, 74,   79, hold, 77,   74,   71,   67},
     Waveform::Triangle,
     "x..x..x.",
     "....x...",
     "xxxxxxxx"},
    {140.0f,
     {40, 48, 50, 47},
     {0, 0, 12, 0, 7, 0, 12, 7},
     {71, hold, 74, 76,   hold, 74, 71, 69, 67, hold, 72,   hold, 71,   69, 67,   hold,
      66, 69,   74, hold, 72,   71, 69, 74, 71, hold, hold, 75,   hold, 78, hold, rest},
     Waveform::Square,
     "x.x.x.x.",
     "..x...x.",
     ".x.x.xxx"},
};

double stepSeconds(const Song& song) {
    return 30.0 / song.bpm;
}

// The bass is a saw, darkened by a low pass run around the loop twice: the first lap only
// settles the filter, so the second starts as if the loop had just gone round.
void addBass(std::vector<float>& samples, const Song& song) {
    std::vector<float> bass(samples.size(), 0.0f);
    SampleWriter writer(bass, true);
    const double step = stepSeconds(song);
    const Envelope envelope{0.004f, 0.08f, 0.7f, 0.03f};
    for (int i = 0; i < steps; ++i) {
        const int note =
            song.roots[i / MusicClips::stepsPerBar] + song.bassSteps[i % MusicClips::stepsPerBar];
        writer.add({i * step, step * 0.8, Note::frequencyOf(note), 0.35f, Waveform::Saw, envelope});
    }
    StateVariableFilter filter;
    filter.setCutoff(500.0f, 0.8f);
    for (float s : bass)
        filter.process(s);
    for (std::size_t i = 0; i < bass.size(); ++i)
        samples[i] += filter.process(bass[i]).low;
}

int heldSteps(const Song& song, int from) {
    int length = 1;
    while (from + length < steps && song.melody[from + length] == hold)
        ++length;
    return length;
}

void addMelody(std::vector<float>& samples, const Song& song) {
    SampleWriter writer(samples, true);
    const double step = stepSeconds(song);
    const Envelope envelope{0.005f, 0.12f, 0.55f, 0.1f};
    for (int i = 0; i < steps; ++i) {
        const int note = song.melody[i];
        if (note <= rest)
            continue;
        const double held = heldSteps(song, i) * step * 0.9;
        Note lead{i * step, held, Note::frequencyOf(note), 0.22f, song.lead, envelope};
        writer.add(lead);
        // A soft echo a dotted quarter later fills the gaps.
        lead.start += 3 * step;
        lead.gain = 0.07f;
        writer.add(lead);
    }
}

void addDrums(std::vector<float>& samples, const Song& song) {
    SampleWriter writer(samples, true);
    DrumKit kit(writer);
    const double step = stepSeconds(song);
    for (int i = 0; i < steps; ++i) {
        const int beat = i % MusicClips::stepsPerBar;
        if (song.kick[beat] == 'x')
            kit.kick(i * step, 0.55f);
        if (song.snare[beat] == 'x')
            kit.snare(i * step, 0.25f);
        if (song.hat[beat] == 'x')
            kit.hat(i * step, 0.12f);
    }
}

} // namespace

double MusicClips::seconds(int index) {
    if (index < 0 || index >= count)
        return 0.0;
    return steps * stepSeconds(songs[index]);
}

ClipPtr MusicClips::make(int index) {
    if (index < 0 || index >= count)
        return nullptr;
    const Song& song = songs[index];
    std::vector<float> samples(SampleWriter::frameOf(seconds(index)), 0.0f);
    addBass(samples, song);
    addMelody(samples, song);
    addDrums(samples, song);
    ClipShaping::normalise(samples, musicPeak);
    return std::make_shared<const AudioClip>("music" + std::to_string(index), std::move(samples));
}

} // namespace rr
