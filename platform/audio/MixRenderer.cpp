/*
 * Mixes the voices of a snapshot into interleaved output, carrying play positions, ramp levels and
 * limiter gain over from one call to the next. Each call to render first matches its voices to the
 * snapshot by id, then works in blocks: voices add into a mono buffer, and the master ramp and
 * limiter turn that into output. Voices hold bare clip pointers, so the snapshot must keep its
 * clips alive until the call returns.
 */
#include "platform/audio/MixRenderer.h"

#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace rr {

namespace {

// A full swing from 0 to 1 takes rampFrames; a smaller change takes proportionally less, so 0.5 to
// 0 is done in about half that.
constexpr float rampStep = 1.0f / MixRenderer::rampFrames;

// Lands exactly on the target instead of stepping past it, which lets renderVoice test for a level
// of zero.
float approach(float value, float target) {
    if (value < target)
        return std::min(target, value + rampStep);
    return std::max(target, value - rampStep);
}

// Linear interpolation between neighbouring samples; a loop's last sample leads to its first,
// any other clip's last sample holds to the end.
float sampleAt(const AudioClip& clip, double position, bool loop) {
    const auto samples = clip.samples();
    // The position must be at least 0 and below the frame count, as the index is not checked. At
    // 2.25 the result is three quarters of sample 2 and one quarter of sample 3.
    const auto index = static_cast<std::size_t>(position);
    const float frac = static_cast<float>(position - static_cast<double>(index));
    const float here = samples[index];
    float next = here;
    if (index + 1 < samples.size())
        next = samples[index + 1];
    else if (loop)
        next = samples[0];
    return here + (next - here) * frac;
}

} // namespace

const MixRenderer::Voice* MixRenderer::find(std::uint64_t id) const {
    for (int i = 0; i < count; ++i)
        if (voices[i].id == id)
            return &voices[i];
    return nullptr;
}

MixRenderer::Voice MixRenderer::begin(const VoiceState& state) {
    Voice voice;
    voice.id = state.id;
    voice.clip = state.clip;
    const double length = state.clip ? static_cast<double>(state.clip->frameCount()) : 0.0;
    double position = std::isfinite(state.position) ? std::max(0.0, state.position) : 0.0;
    if (state.loop && length > 0.0)
        position = std::fmod(position, length);
    voice.position = position;
    // A sound first heard here starts at its level; a ramp in would blunt every attack.
    voice.gain = state.stopping ? 0.0f : VoiceState::usableVolume(state.gain);
    // A sound already stopping when first met is finished at once, so it is never heard.
    voice.finished = length <= 0.0 || position >= length || state.stopping;
    return voice;
}

// Sets targets only; position, gain and pauseLevel stay as they are, so a ramp under way bends
// toward the new target without a jump.
void MixRenderer::steer(Voice& voice, const VoiceState& state, const MixSnapshot& snapshot) {
    voice.clip = state.clip;
    voice.targetGain = state.stopping ? 0.0f : VoiceState::usableVolume(state.gain);
    const bool held = snapshot.suspended || (snapshot.paused && !state.ignoresPause);
    voice.targetPause = held ? 0.0f : 1.0f;
    voice.pitch = VoiceState::usablePitch(state.pitch);
    voice.loop = state.loop;
    voice.stopping = state.stopping;
}

void MixRenderer::reconcile(const MixSnapshot& snapshot) {
    // Sounds missing from the snapshot are gone; every clip still played is held by it.
    int next = 0;
    for (int i = 0; i < snapshot.count; ++i) {
        const VoiceState& state = snapshot.voices[i];
        const Voice* known = find(state.id);
        // A finished voice is kept while the snapshot still names it; dropping it would make begin
        // play the sound again.
        Voice voice = known ? *known : begin(state);
        const bool firstHeard = !known;
        steer(voice, state, snapshot);
        if (firstHeard)
            voice.pauseLevel = voice.targetPause;
        // Built apart from voices, because find still searches the old list for the entries to
        // come.
        scratch[next++] = voice;
    }
    std::copy_n(scratch.begin(), next, voices.begin());
    count = next;
    targetMaster = VoiceState::usableVolume(snapshot.masterVolume);
}

void MixRenderer::renderVoice(Voice& voice, float* out, int frames) {
    const AudioClip& clip = *voice.clip;
    const auto length = static_cast<double>(clip.frameCount());
    for (int i = 0; i < frames && !voice.finished; ++i) {
        voice.gain = approach(voice.gain, voice.targetGain);
        voice.pauseLevel = approach(voice.pauseLevel, voice.targetPause);
        if (voice.stopping && voice.gain <= 0.0f) {
            voice.finished = true;
            break;
        }
        // Fully paused: hold the place without a sound until the pause is lifted.
        if (voice.pauseLevel <= 0.0f && voice.targetPause <= 0.0f)
            break;
        out[i] += sampleAt(clip, voice.position, voice.loop) * voice.gain * voice.pauseLevel;
        voice.position += voice.pitch;
        // The remainder keeps the fraction past the end: with 100 frames, 99.5 plus a pitch of 1.5
        // gives 101 and wraps to 1.
        if (voice.position >= length) {
            if (voice.loop)
                voice.position = std::fmod(voice.position, length);
            else
                voice.finished = true;
        }
    }
}

float MixRenderer::limit(float sample) {
    constexpr float release = 1.0f / limiterReleaseFrames;
    // Recovery comes before the test, so the gain is cut for this very sample: at gain 1, a sample
    // of 1.9 sets it to 0.5 and leaves at 0.95.
    limiterGain += (1.0f - limiterGain) * release;
    const float size = std::fabs(sample);
    if (size * limiterGain > ceiling)
        limiterGain = ceiling / size;
    return std::clamp(sample * limiterGain, -ceiling, ceiling);
}

// Takes at most blockFrames frames, the size of mono.
void MixRenderer::renderBlock(float* out, int frames, int channels) {
    std::fill_n(mono.begin(), frames, 0.0f);
    for (int v = 0; v < count; ++v)
        renderVoice(voices[v], mono.data(), frames);
    for (int i = 0; i < frames; ++i) {
        master = approach(master, targetMaster);
        const float sample = limit(mono[i] * master);
        for (int c = 0; c < channels; ++c)
            out[i * channels + c] = sample;
    }
}

void MixRenderer::render(const MixSnapshot& snapshot, float* out, int frames, int channels) {
    if (!out || frames <= 0 || channels <= 0)
        return;
    reconcile(snapshot);
    for (int done = 0; done < frames;) {
        const int block = std::min(blockFrames, frames - done);
        renderBlock(out + static_cast<std::ptrdiff_t>(done) * channels, block, channels);
        done += block;
    }
    rendered.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

} // namespace rr
