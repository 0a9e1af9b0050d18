/*
 * Keeps the game's own account of its sounds. A started sound joins the end of one list, each
 * advance moves it on and copies its owner's settings, and fill copies the list into a snapshot
 * for the audio thread. A sound that finishes or is stopped lingers in the list until both its
 * time has run out and two snapshots have carried it. The list stays in start order, which the
 * one-shot limit relies on.
 */
#include "platform/audio/VoiceTable.h"

#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rr {

void VoiceTable::start(const AudioSource& owner, ClipPtr clip, bool oneShot, float volumeScale) {
    // Returning before stop() leaves the owner's current sound playing. An empty clip would also
    // make the loop wrap in move() divide by zero.
    if (!clip || clip->frameCount() == 0)
        return;
    if (oneShot)
        limitOneShots(owner);
    else
        stop(owner, false);
    Voice voice;
    voice.id = nextId++;
    voice.clip = std::move(clip);
    voice.owner = &owner;
    voice.oneShot = oneShot;
    voice.volumeScale = VoiceState::usableVolume(volumeScale);
    // Needs the owner and volumeScale set above, since the scale is multiplied into the gain.
    takeFromOwner(voice);
    voices.push_back(std::move(voice));
}

// Zeroing publishes makes an ending sound that is then stopped appear in two more snapshots, now
// as stopping.
void VoiceTable::retire(Voice& voice, Phase phase, float seconds) {
    voice.phase = phase;
    voice.linger = seconds;
    voice.publishes = 0;
}

void VoiceTable::stop(const AudioSource& owner, bool oneShotsToo) {
    for (Voice& voice : voices)
        if (voice.owner == &owner && voice.phase != Phase::Stopping &&
            (oneShotsToo || !voice.oneShot))
            retire(voice, Phase::Stopping, stoppingSeconds);
}

void VoiceTable::release(const AudioSource& owner) {
    // Has to come before the owners are cleared, because stop() finds voices by owner.
    stop(owner, true);
    for (Voice& voice : voices)
        if (voice.owner == &owner)
            voice.owner = nullptr;
}

void VoiceTable::limitOneShots(const AudioSource& owner) {
    int playingShots = 0;
    for (const Voice& voice : voices)
        if (voice.owner == &owner && voice.oneShot && voice.phase == Phase::Playing)
            ++playingShots;
    // Runs before the new shot is added: with 8 playing, the oldest fades and the new one makes 8
    // again.
    if (playingShots < oneShotsPerSource)
        return;
    // Voices are kept in start order, so the first found is the oldest.
    for (Voice& voice : voices)
        if (voice.owner == &owner && voice.oneShot && voice.phase == Phase::Playing) {
            retire(voice, Phase::Stopping, stoppingSeconds);
            return;
        }
}

bool VoiceTable::playing(const AudioSource& owner) const {
    return std::any_of(voices.begin(), voices.end(), [&](const Voice& voice) {
        return voice.owner == &owner && voice.phase == Phase::Playing;
    });
}

void VoiceTable::move(Voice& voice, float seconds, bool held) {
    if (held || voice.phase != Phase::Playing)
        return;
    const auto length = static_cast<double>(voice.clip->frameCount());
    voice.position += static_cast<double>(seconds) * AudioClip::sampleRate * voice.pitch;
    if (voice.position < length)
        return;
    // fmod copes with a step longer than the clip: in 1000 frames, position 2030 becomes 30.
    if (voice.loop)
        voice.position = std::fmod(voice.position, length);
    else
        retire(voice, Phase::Ending, endingSeconds);
}

void VoiceTable::takeFromOwner(Voice& voice) {
    const AudioSource& owner = *voice.owner;
    // Volume 0.8, level 0.5 and scale 0.5 give a gain of 0.2.
    voice.gain = owner.mute ? 0.0f
                            : VoiceState::usableVolume(owner.volume) *
                                  VoiceState::usableVolume(owner.level) * voice.volumeScale;
    voice.pitch = VoiceState::usablePitch(owner.pitch);
    if (!voice.oneShot)
        voice.loop = owner.loop;
    voice.ignoresPause = owner.ignoresPause;
}

bool VoiceTable::expired(const Voice& voice) {
    // Time alone is not enough: one long frame could use up the linger before any snapshot showed
    // the new phase.
    return voice.phase != Phase::Playing && voice.linger <= 0.0f && voice.publishes >= 2;
}

void VoiceTable::advance(float seconds, bool paused, bool suspended) {
    const float elapsed = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    for (Voice& voice : voices) {
        const bool held = suspended || (paused && !voice.ignoresPause);
        if (voice.fresh)
            voice.fresh = false;
        else
            move(voice, elapsed, held);
        // Lingering runs on through a pause, and a sound that ended in move() just now already
        // pays for this frame.
        if (voice.phase != Phase::Playing)
            voice.linger -= elapsed;
        else if (voice.owner)
            takeFromOwner(voice);
    }
    std::erase_if(voices, expired);
}

int VoiceTable::fill(MixSnapshot& snapshot) {
    int count = 0;
    int dropped = 0;
    for (Voice& voice : voices) {
        if (count == MixSnapshot::capacity) {
            // A retired voice that does not fit gets no publish counted, so it stays in the table
            // for a later snapshot.
            ++dropped;
            continue;
        }
        snapshot.voices[count] = {voice.id,
                                  voice.clip.get(),
                                  voice.position,
                                  voice.gain,
                                  voice.pitch,
                                  voice.loop,
                                  voice.phase == Phase::Stopping,
                                  voice.ignoresPause};
        // Shares ownership, so the raw clip pointer above stays valid while the snapshot is read.
        snapshot.clips[count] = voice.clip;
        if (voice.phase != Phase::Playing)
            ++voice.publishes;
        ++count;
    }
    // Let go of the clips this slot held last time round.
    for (int i = count; i < MixSnapshot::capacity; ++i)
        snapshot.clips[i].reset();
    snapshot.count = count;
    return dropped;
}

} // namespace rr
