/*
 * Plays sources through a real AudioMixer and judges the result from the samples it writes. Each
 * test sets up sources, lets update() hand their state to the mixer, then mixes into a buffer and
 * checks the level, the steps or the position in the clip. Constant clips reveal the gain at work
 * and ramp clips the place being played. Time passes on two separate paths: mix() moves the sound
 * on by frames, while update() moves the game's clock, which decides isPlaying(). Tests that need
 * both to end a sound must therefore advance both.
 */
#include "AudioTestSupport.h"

#include "platform/app/Log.h"

#include <string>
#include <vector>

namespace rr {
namespace {

using namespace audiotest;

// Turns a clip's frame count into the time it lasts at pitch 1, for feeding the game's clock.
constexpr float seconds(std::size_t frames) {
    return static_cast<float>(frames) / AudioClip::sampleRate;
}

TEST_F(MixerFixture, IsSilentWhenNothingPlays) {
    AudioSource& idle = source("idle", constantClip(1000, 0.5f));
    EXPECT_EQ(loudest(updateAndMix(512)), 0.0f);
    // Every channel of every frame is written, not left as it was.
    std::vector<float> stereo(1024, -9.0f);
    // 512 frames of two channels fill all 1024 floats.
    mixer.mix(stereo.data(), 512, 2);
    EXPECT_EQ(loudest(stereo), 0.0f);
    EXPECT_FALSE(idle.isPlaying());
}

// The expected level is 0.8 * volume * master * scale, with volume held to at most 1. The fifth
// case, for example, gives 0.8 * 0.5 * 1 * 0.5 = 0.2.
TEST(MixerVolume, ScalesTheAmplitude) {
    struct Case {
        const char* what;
        float volume;
        float master;
        bool oneShot;
        float scale;
        float expected;
    };
    const Case cases[] = {
        {"full", 1.0f, 1.0f, false, 1.0f, 0.8f},
        {"half volume", 0.5f, 1.0f, false, 1.0f, 0.4f},
        {"half volume, half master", 0.5f, 0.5f, false, 1.0f, 0.2f},
        {"one-shot at half scale", 1.0f, 1.0f, true, 0.5f, 0.4f},
        {"one-shot, half volume, half scale", 0.5f, 1.0f, true, 0.5f, 0.2f},
        {"silent", 0.0f, 1.0f, false, 1.0f, 0.0f},
        {"above 1 is 1", 2.0f, 1.0f, false, 1.0f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case keeps voices and a gliding master volume from carrying over into
        // the next.
        AudioRig rig;
        rig.mixer.setMasterVolume(c.master);
        AudioSource& s = rig.source("s", constantClip(4096, 0.8f));
        s.volume = c.volume;
        if (c.oneShot)
            s.playOneShot(s.clip, c.scale);
        else
            s.play();
        // Master volume glides like every other level; what comes after the glide counts.
        std::vector<float> out = rig.updateAndMix(1024);
        for (std::size_t i = AudioRig::ramp; i < out.size(); ++i)
            ASSERT_NEAR(out[i], c.expected, 1e-5f) << "frame " << i;
    }
}

// The three clips add up to 2.7, far over full scale. The lower bound of 0.9 makes sure the
// limiter does not pass the first check by simply silencing the mix.
TEST_F(MixerFixture, HoldsALoudSumUnderFullScaleAndLetsItBackUpAfter) {
    for (const char* name : {"a", "b", "c"})
        source(name, constantClip(1024, 0.9f)).play();
    for (float v : updateAndMix(512)) {
        ASSERT_LE(std::fabs(v), MixRenderer::ceiling);
        ASSERT_GT(v, 0.9f); // turned down to the ceiling, not far below it
    }
}

TEST_F(MixerFixture, AfterALoudMomentAQuietSoundComesBackToItsOwnLevel) {
    std::vector<AudioSource*> crowd;
    for (const char* name : {"a", "b", "c"}) {
        crowd.push_back(&source(name, constantClip(44100, 0.9f)));
        crowd.back()->play();
    }
    // The crowd's sum of 2.7 pushes the limiter's gain down before the quiet sound begins.
    updateAndMix(512);
    for (AudioSource* s : crowd)
        s->stop();
    AudioSource& quiet = source("quiet", constantClip(44100, 0.5f));
    quiet.play();
    // Six release lengths give the gain time to climb back to within 0.01. The quiet clip does not
    // loop, so its 44100 frames must outlast this stretch or the last sample would be silence.
    std::vector<float> out = updateAndMix(MixRenderer::limiterReleaseFrames * 6);
    EXPECT_NEAR(out.back(), 0.5f, 0.01f);
}

TEST_F(MixerFixture, TheGamesLevelPlaysUnderThePlayersVolume) {
    AudioSource& engine = source("engine", constantClip(44100, 0.8f));
    engine.loop = true;
    engine.volume = 0.5f;
    engine.level = 0.5f;
    engine.play();
    std::vector<float> out = updateAndMix(2048);
    // 0.8 from the clip, times 0.5 for volume and 0.5 for level, is 0.2.
    EXPECT_NEAR(out.back(), 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(engine.volume, 0.5f); // the setting is left as the sliders set it
}

TEST_F(MixerFixture, AVolumeChangeGlidesInsteadOfStepping) {
    AudioSource& s = source("music", constantClip(44100, 0.8f));
    s.loop = true;
    s.play();
    updateAndMix(256);
    s.volume = 0.5f;
    std::vector<float> out = updateAndMix(1024);
    // The first frame has already left 0.8 but only just, which shows that the glide starts at
    // once and from the old level.
    EXPECT_LT(out[0], 0.8f);
    EXPECT_GT(out[0], 0.79f);
    // The glide covers 0.4 in ramp frames, about 0.4 / ramp a frame, so this bound leaves room for
    // twice that.
    EXPECT_LE(largestStep(out), 0.8f / ramp + 1e-6f);
    for (std::size_t i = ramp; i < out.size(); ++i)
        ASSERT_NEAR(out[i], 0.4f, 1e-6f);
}

TEST_F(MixerFixture, MuteSilencesButTheSoundPlaysOn) {
    constexpr std::size_t length = 44100;
    AudioSource& s = source("music", rampClip(length));
    s.play();
    updateAndMix(1000);
    s.mute = true;
    std::vector<float> muted = updateAndMix(1000);
    // The first ramp frames are left out because muting fades as well.
    EXPECT_EQ(loudest(muted, ramp), 0.0f);
    EXPECT_TRUE(s.isPlaying());
    s.mute = false;
    std::vector<float> after = updateAndMix(1000);
    // On from where the silent stretch took it, not from the start.
    for (std::size_t k = ramp; k < after.size(); ++k)
        ASSERT_NEAR(after[k], static_cast<float>(2000 + k) / length, 1e-5f) << "frame " << k;
}

TEST_F(MixerFixture, PauseHoldsEverySoundWhereItIs) {
    constexpr std::size_t length = 44100;
    AudioSource& s = source("music", rampClip(length));
    s.play();
    updateAndMix(1000);
    mixer.setPaused(true);
    std::vector<float> paused = updateAndMix(2000);
    // The position moves on during the fade into the pause and then stops. On this ramp clip every
    // sample from 1000 on is above zero, so counting the frames that are not silent tells how far
    // playback went before it was held.
    const auto fading =
        std::count_if(paused.begin(), paused.end(), [](float v) { return v != 0.0f; });
    EXPECT_LE(fading, ramp);
    EXPECT_EQ(loudest(paused, ramp), 0.0f);
    // The game's clock holds it too: a long pause does not use up the clip.
    mixer.update(0.0f);
    mixer.update(5.0f);
    EXPECT_TRUE(s.isPlaying());

    mixer.setPaused(false);
    std::vector<float> resumed = updateAndMix(2000);
    const std::size_t heldAt = 1000 + static_cast<std::size_t>(fading);
    // The held position is at least 1000 / 44100, about 0.023 at full level. A first sample under
    // 0.01 shows that the sound fades back in.
    EXPECT_LT(resumed[0], 0.01f);
    for (std::size_t k = ramp; k < resumed.size(); ++k)
        ASSERT_NEAR(resumed[k], static_cast<float>(heldAt + k) / length, 1e-5f) << "frame " << k;
}

TEST_F(MixerFixture, ASourceThatIgnoresThePausePlaysThroughIt) {
    AudioSource& music = source("music", constantClip(44100, 0.25f));
    AudioSource& click = source("click", constantClip(44100, 0.5f));
    click.ignoresPause = true;
    mixer.setPaused(true);
    music.play();
    click.play();
    std::vector<float> out = updateAndMix(512);
    // Music heard through the pause would make this 0.75. It was started while paused, so there is
    // not even a fade of it to hear.
    for (float v : out)
        ASSERT_FLOAT_EQ(v, 0.5f);
    mixer.update(1.0f);
    mixer.update(1.01f);
    // The same two updates reach both sources, yet only the one that ignores the pause uses up its
    // clip.
    EXPECT_FALSE(click.isPlaying());
    EXPECT_TRUE(music.isPlaying());
}

TEST(MixerPlayOnce, RunsToTheEndAndStops) {
    constexpr std::size_t length = 1000;
    for (bool oneShot : {false, true}) {
        SCOPED_TRACE(oneShot ? "playOneShot" : "play");
        AudioRig rig;
        AudioSource& s = rig.source("coin", constantClip(length, 0.5f));
        if (oneShot)
            s.playOneShot(s.clip);
        else
            s.play();
        // The 1500 frames run past the clip's 1000, so the end of the sound and the silence after
        // it are in one buffer. The sound starts at full level, with no fade at either end.
        std::vector<float> out = rig.updateAndMix(1500);
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_FLOAT_EQ(out[i], i < length ? 0.5f : 0.0f) << "frame " << i;

        // The samples have run out by now, but isPlaying() follows the game's clock: still true at
        // 0.9 of the length, false at 1.1.
        rig.mixer.update(seconds(length) * 0.9f);
        EXPECT_TRUE(s.isPlaying());
        rig.mixer.update(seconds(length) * 0.2f);
        EXPECT_FALSE(s.isPlaying());
        EXPECT_EQ(loudest(rig.mix(512)), 0.0f);
        // A finished voice may stay in the count for a while, so half a second of game frames
        // passes before the mixer must be empty.
        rig.passFrames(30);
        EXPECT_EQ(rig.mixer.voiceCount(), 0);
    }
}

TEST(MixerLoop, WrapsWithoutAClick) {
    constexpr std::size_t period = 441;
    // A whole number of periods makes the sample after the last equal to the first, so the clip
    // itself has no jump at its join.
    constexpr std::size_t length = 10 * period;
    // A cosine starts at its peak, so the wrap from its last sample to its first is a climb
    // that only a loop-aware read takes smoothly.
    std::vector<float> samples(length);
    for (std::size_t i = 0; i < length; ++i)
        samples[i] = 0.7f * std::cos(2.0f * 3.14159265f * static_cast<float>(i) / period);
    const float clipStep = largestStep(samples);
    for (float pitch : {1.0f, 1.3f}) {
        SCOPED_TRACE(pitch);
        AudioRig rig;
        AudioSource& s = rig.source("engine", makeClip(samples));
        s.loop = true;
        s.pitch = pitch;
        s.play();
        std::vector<float> out = rig.updateAndMix(static_cast<int>(3 * length + 100));
        // At pitch 1.3 neighbouring output frames lie 1.3 samples apart, so the step may grow by
        // that factor. The extra 1% is for rounding.
        EXPECT_LE(largestStep(out), clipStep * pitch * 1.01f);
        // The last full period must still come near the 0.7 peak, since silence would pass the
        // step check too.
        EXPECT_GT(loudest(out, out.size() - period), 0.6f);
        rig.mixer.update(0.0f);
        // Ten clip lengths on the game's clock must not end a looping source.
        rig.mixer.update(10.0f * seconds(length));
        EXPECT_TRUE(s.isPlaying());
    }
}

TEST(MixerPitch, SetsHowFastTheClipPlays) {
    constexpr std::size_t length = 1000;
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(pitch);
        AudioRig rig;
        AudioSource& s = rig.source("nitro", rampClip(length));
        s.pitch = pitch;
        s.volume = 0.5f; // the ramp's top stays clear of the mix's limiter
        s.play();
        std::vector<float> out = rig.updateAndMix(2500);
        // Output frames the clip lasts: 1000 / 0.5 is 2000 and 1000 / 2 is 500, both within the
        // 2500 that are mixed.
        const auto sounding = static_cast<std::size_t>(length / pitch);
        // Frame k plays the clip at k * pitch; the very last frame may fall between the clip's
        // last sample and its end.
        for (std::size_t k = 0; k + 1 < sounding; ++k)
            ASSERT_NEAR(out[k], 0.5f * static_cast<float>(k) * pitch / length, 1e-5f)
                << "frame " << k;
        EXPECT_GT(out[sounding - 1], 0.495f);
        EXPECT_EQ(loudest(out, sounding), 0.0f);
        // The game's clock agrees on when it ends.
        rig.mixer.update(0.0f);
        // The clock stops first at 0.95 of the playing time and then at 1.05, either side of the
        // end.
        rig.mixer.update(seconds(sounding) * 0.95f);
        EXPECT_TRUE(s.isPlaying());
        rig.mixer.update(seconds(sounding) * 0.1f);
        EXPECT_FALSE(s.isPlaying());
    }
}

TEST(MixerPitch, OutOfRangeValuesPlaySafely) {
    for (float pitch : {0.0f, -1.0f, 100.0f, std::nanf("")}) {
        SCOPED_TRACE(pitch);
        AudioRig rig;
        AudioSource& s = rig.source("odd", constantClip(2000, 0.5f));
        s.pitch = pitch;
        // The last case makes the volume not a number as well, so both odd values reach the mix
        // together.
        s.volume = std::isnan(pitch) ? pitch : 1.0f;
        s.play();
        for (float v : rig.updateAndMix(4096))
            ASSERT_TRUE(std::isfinite(v));
        // 600 frames are ten seconds. Even a pitch of 0 or below must let the clip end in that
        // time and not hold its voice for good.
        rig.passFrames(600);
        EXPECT_FALSE(s.isPlaying());
    }
}

// Each way of ending a looping sound must give the same result: a fade over ramp frames, then
// silence, then no voice left.
TEST(MixerStop, EndsTheSoundWithAFadeWhenItsObjectGoesAway) {
    const std::vector<std::string> ways = {"stop", "disable the source", "deactivate the object",
                                           "deactivate the parent", "destroy the object"};
    for (const std::string& way : ways) {
        SCOPED_TRACE(way);
        AudioRig rig;
        SceneObject& car = rig.rt.activeScene().create("car");
        SceneObject& engine = car.addChild("engine");
        AudioSource& s = engine.add<AudioSource>();
        s.clip = constantClip(44100, 0.6f);
        s.loop = true;
        s.play();
        rig.updateAndMix(256);
        if (way == "stop")
            s.stop();
        else if (way == "disable the source")
            s.setEnabled(false);
        else if (way == "deactivate the object")
            engine.setActive(false);
        else if (way == "deactivate the parent")
            car.setActive(false);
        if (way == "destroy the object") {
            // The source belongs to the destroyed object, so the reference must not be used after
            // this; isPlaying() is asked only in the other branch.
            rig.rt.destroy(engine);
            rig.rt.frame(AudioRig::frame);
        } else {
            EXPECT_FALSE(s.isPlaying());
        }
        std::vector<float> out = rig.updateAndMix(2 * AudioRig::ramp);
        EXPECT_GT(out[0], 0.0f);
        // A straight fade from 0.6 to nothing over ramp frames steps by 0.6 / ramp. A sound cut
        // dead would jump by the whole 0.6.
        EXPECT_LE(largestStep(out), 0.6f / AudioRig::ramp + 1e-6f);
        EXPECT_EQ(loudest(out, AudioRig::ramp), 0.0f);
        rig.passFrames(30);
        EXPECT_EQ(rig.mixer.voiceCount(), 0);
    }
}

TEST_F(MixerFixture, PlayRestartsTheClipAndOneShotsLayerOverIt) {
    AudioSource& s = source("garage", constantClip(44100, 0.1f));
    ClipPtr blip = constantClip(44100, 0.3f);
    s.playOneShot(blip);
    s.playOneShot(blip);
    s.play();
    for (float v : updateAndMix(256))
        ASSERT_NEAR(v, 0.7f, 1e-6f);
    s.play();
    std::vector<float> out = updateAndMix(1024);
    // The old clip fades while the new one starts: never a gap or a doubling.
    EXPECT_LE(loudest(out), 0.8f + 1e-6f);
    EXPECT_NEAR(out.back(), 0.7f, 1e-6f);
    // Two one-shots, the new clip and the old one: the old voice is silent but still counted, as
    // no update has followed the mix.
    EXPECT_EQ(mixer.voiceCount(), 4);
}

TEST_F(MixerFixture, ASourceKeepsItsNewestOneShots) {
    AudioSource& s = source("counter");
    for (int i = 0; i < VoiceTable::oneShotsPerSource + 3; ++i)
        s.playOneShot(constantClip(44100, 0.05f));
    // Three more one-shots are started than a source may hold. Mixing 2 * ramp frames lets the
    // surplus fade out, so the last sample carries the level of the permitted number alone.
    std::vector<float> out = updateAndMix(2 * ramp);
    EXPECT_NEAR(out.back(), 0.05f * VoiceTable::oneShotsPerSource, 1e-5f);
}

TEST_F(MixerFixture, PlayNeedsAnEnabledSourceAndAClip) {
    std::vector<std::string> lines;
    Log::setSink([&](LogLevel level, std::string_view line) {
        if (level >= LogLevel::Warn)
            lines.emplace_back(line);
    });
    AudioSource& off = source("off", constantClip(1000, 0.5f));
    off.setEnabled(false);
    off.play();
    off.playOneShot(off.clip);
    EXPECT_FALSE(off.isPlaying());
    AudioSource& empty = source("empty");
    empty.play();
    EXPECT_FALSE(empty.isPlaying());
    Log::setSink({});
    // The three refused calls leave a single line at Warn or above between them.
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(loudest(updateAndMix(256)), 0.0f);
}

TEST_F(MixerFixture, PlayOnEnableStartsEachTimeTheSourceIsEnabled) {
    rt.beginBuild();
    SceneObject& object = rt.activeScene().create("bg");
    AudioSource& s = object.add<AudioSource>();
    s.clip = rampClip(44100);
    s.playOnEnable = true;
    // The clip and the flag are set after the component is added, inside the build, and the sound
    // is expected once the build ends.
    rt.endBuild();
    EXPECT_TRUE(s.isPlaying());
    object.setActive(false);
    EXPECT_FALSE(s.isPlaying());
    object.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    // Started again from the beginning.
    std::vector<float> out = updateAndMix(2 * ramp);
    // The sample ten frames past the ramp is compared, clear of any fade from the run that was cut
    // off.
    EXPECT_NEAR(out[ramp + 10], static_cast<float>(ramp + 10) / 44100, 1e-5f);
}

// This runtime is given no mixer, so play, one-shot and stop must each be harmless calls, and the
// source must not report a sound nobody mixes.
TEST(MixerAbsent, SourcesStaySilentWithoutAMixer) {
    Runtime rt;
    auto& s = rt.activeScene().create("lonely").add<AudioSource>();
    s.clip = constantClip(100, 0.5f);
    s.play();
    s.playOneShot(s.clip);
    EXPECT_FALSE(s.isPlaying());
    s.stop();
}

} // namespace
} // namespace rr
