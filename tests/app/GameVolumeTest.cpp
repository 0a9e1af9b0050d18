#include "app/Game.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/PlayerInput.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiHitTest.h"
#include "tests/support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace rr {
namespace {

namespace fs = std::filesystem;

// The whole game, headless on the test settings, with its own store and its mixer, which the
// test drains as the sound device would.
struct GameVolume : test::HeadlessGame {
    void settings(float music, float sound) {
        game->store().setFloat("Music", music);
        game->store().setFloat("Sound", sound);
    }

    // Every source that has a clip to play, in the scene and among the kept objects.
    std::vector<AudioSource*> sources() {
        std::vector<AudioSource*> found;
        rt().forEachObject([&](SceneObject& o) {
            if (AudioSource* s = o.get<AudioSource>(); s && s->clip)
                found.push_back(s);
        });
        return found;
    }

    // The loudest sample the mixer gives over `seconds` of frames.
    float loudestOver(float seconds) {
        AudioMixer* mixer = rt().service<AudioMixer>();
        EXPECT_NE(mixer, nullptr);
        if (!mixer)
            return 0.0f;
        constexpr int perFrame = AudioMixer::sampleRate / 60;
        std::vector<float> buffer(2 * perFrame);
        float peak = 0.0f;
        for (float t = 0.0f; t < seconds; t += frameSeconds) {
            rt().frame(frameSeconds);
            mixer->mix(buffer.data(), perFrame, 2);
            for (float v : buffer)
                peak = std::max(peak, std::fabs(v));
        }
        return peak;
    }

    // The mix over `seconds` of game frames, one channel, drained a frame at a time as the
    // sound device would.
    std::vector<float> record(float seconds) {
        AudioMixer* mixer = rt().service<AudioMixer>();
        EXPECT_NE(mixer, nullptr);
        std::vector<float> mono;
        if (!mixer)
            return mono;
        constexpr int perFrame = AudioMixer::sampleRate / 60;
        std::vector<float> buffer(2 * perFrame);
        PlayerInput* keys = rt().service<PlayerInput>();
        for (float t = 0.0f; t < seconds; t += frameSeconds) {
            if (keys) // as the window does before each frame: the held keys drive
                keys->beginFrame(rt());
            rt().frame(frameSeconds);
            mixer->mix(buffer.data(), perFrame, 2);
            for (int i = 0; i < perFrame; ++i)
                mono.push_back(buffer[2 * i]);
        }
        return mono;
    }
    bool active(const char* name) {
        const SceneObject* o = rt().findByName(name);
        return o && o->activeInHierarchy();
    }
};

// The engine's band of a recording: its loudness (dB of full scale) and where its weight sits
// (the power-weighted mean frequency), from a plain Fourier sum over 40 to 300 Hz.
struct EngineBand {
    float decibels = -200.0f;
    float centreHertz = 0.0f;

    static EngineBand of(const std::vector<float>& samples, double low = 40.0,
                         double high = 300.0) {
        const auto n = static_cast<double>(samples.size());
        double total = 0.0;
        double weighted = 0.0;
        for (double hertz = low; hertz <= high; hertz += 2.0) {
            const double w = 2.0 * std::numbers::pi * hertz / AudioMixer::sampleRate;
            double re = 0.0;
            double im = 0.0;
            for (std::size_t i = 0; i < samples.size(); ++i) {
                re += samples[i] * std::cos(w * static_cast<double>(i));
                im += samples[i] * std::sin(w * static_cast<double>(i));
            }
            const double power = (re * re + im * im) / (n * n);
            total += power;
            weighted += power * hertz;
        }
        EngineBand band;
        if (total > 0.0) {
            band.decibels = static_cast<float>(10.0 * std::log10(2.0 * total));
            band.centreHertz = static_cast<float>(weighted / total);
        }
        return band;
    }
};

TEST_F(GameVolume, EveryMusicPlayerPlaysAtMusicAndEveryEffectAtSoundInEveryScene) {
    settings(0.3f, 0.6f); // before the first garage, which plays its music at once
    game->store().setInt("TutStates", 17);
    for (const char* scene : {"Main", "ModeSelection", "LevelSelction", "LevelSelctionImpossibe",
                              "LevelsScene", "ImpossibleReradu", "FreeMode", "MainMenuNew"}) {
        SCOPED_TRACE(scene);
        enterScene(scene);
        rt().frame(frameSeconds);
        int music = 0;
        for (const AudioSource* s : sources()) {
            const bool isMusic = s->clip->name().rfind("music", 0) == 0;
            music += isMusic ? 1 : 0;
            EXPECT_FLOAT_EQ(s->volume, isMusic ? 0.3f : 0.6f)
                << s->object().name() << " plays " << s->clip->name();
        }
        EXPECT_GT(music, 0) << "no music player to check";
    }
}

TEST_F(GameVolume, WithMusicAndSoundAtZeroARaceIsSilentAndWithMusicAtHalfItIsHeard) {
    game->store().setInt("TutStates", 17);
    for (const float music : {0.0f, 0.5f}) {
        SCOPED_TRACE(music);
        settings(music, 0.0f); // the car's own sounds play at the Sound setting
        enterScene("Main");    // the garage's own player, kept into the race, takes the setting
        enterScene("LevelsScene");
        const float peak = loudestOver(1.5f);
        if (music == 0.0f)
            EXPECT_EQ(peak, 0.0f);
        else
            EXPECT_GT(peak, 0.01f);
    }
}

} // namespace
} // namespace rr

namespace rr {
namespace {

// A player holds Up on level 1 and lets go: the engine pulls louder and higher than it idles and
// drops back off the throttle. With the music off the engine is measured alone; with the music
// and the sound both at full, the mix still never reaches full scale.
TEST_F(GameVolume, ARacesEngineIsLouderAndHigherOnTheThrottleAndTheMixNeverClips) {
    game->store().setInt("TutStates", 17);
    for (const float music : {0.0f, 1.0f}) {
        SCOPED_TRACE(music);
        settings(music, 1.0f);
        game->store().setInt("SelectedLevel", 0);
        enterScene("Main");
        enterScene("LevelsScene");
        ASSERT_TRUE(runUntil([&] { return active("DrivingControls"); }, 10.0f));
        float peak = 0.0f;
        struct Heard {
            EngineBand band;
            EngineBand wide;
        };
        auto listen = [&](float seconds) {
            std::vector<float> heard = record(seconds);
            for (float v : heard)
                peak = std::max(peak, std::fabs(v));
            // The last second: the sound has settled into what the car is doing.
            heard.erase(heard.begin(), heard.end() - AudioMixer::sampleRate);
            return Heard{EngineBand::of(heard), EngineBand::of(heard, 40.0, 1000.0)};
        };
        const Heard idle = listen(2.0f);
        PlayerInput& keys = *rt().service<PlayerInput>();
        keys.keyDown(rt(), "Up");
        const Heard pulling = listen(4.0f);
        keys.keyUp(rt(), "Up");
        const Heard coasting = listen(2.0f);
        std::cerr << "music " << music << ": engine band idle " << idle.band.decibels
                  << " dB, pulling " << pulling.band.decibels << " dB, coasting "
                  << coasting.band.decibels << " dB; centre idle " << idle.wide.centreHertz
                  << " Hz, pulling " << pulling.wide.centreHertz << " Hz; peak " << peak << "\n";
        EXPECT_LT(peak, 1.0f);
        EXPECT_GT(peak, 0.05f);
        EXPECT_GT(pulling.band.decibels, idle.band.decibels + 3.0f);
        if (music > 0.0f)
            continue; // the music's own notes move the centre of what is heard
        EXPECT_GT(pulling.band.decibels, idle.band.decibels + 6.0f);
        // The revs lift the whole engine: its harmonics sit higher.
        EXPECT_GT(pulling.wide.centreHertz, idle.wide.centreHertz * 1.3f);
        // Off the throttle the engine drops back from its pull.
        EXPECT_LT(coasting.band.decibels, pulling.band.decibels - 2.0f);
    }
}

// A player opens a rewarded video from the free cash offers: the game's sound stops while the
// ad covers the screen and comes back where it was once the ad is closed.
TEST_F(GameVolume, TheGameFallsSilentWhileAFullScreenAdIsOpenAndPlaysOnAfter) {
    settings(0.8f, 0.8f);
    game->store().setInt("TutStates", 17);
    enterScene("Main");
    enterScene("AdTestScene");
    ASSERT_TRUE(runUntil([&] { return active("WatchAdFor2000"); }, 5.0f));
    EXPECT_GT(loudestOver(0.5f), 0.01f);
    const Button* offer = rt().findByName("WatchAdFor2000")->get<Button>();
    ASSERT_NE(offer, nullptr);
    PlayerInput& fingers = *rt().service<PlayerInput>();
    const UiPoint at = UiHitTest::middleOf(*offer);
    fingers.fingerDown(rt(), 1, at);
    fingers.fingerUp(rt(), 1, at);
    ASSERT_TRUE(runUntil([&] { return rt().suspended(); }, 5.0f));
    record(frameSeconds); // the short fade out
    int heldFrames = 0;
    float heardWhileOpen = 0.0f;
    for (; heldFrames < 30 * 60; ++heldFrames) {
        const float heard = loudestOver(frameSeconds);
        if (!rt().suspended())
            break; // the frame that closed the ad lets the sound back in
        heardWhileOpen = std::max(heardWhileOpen, heard);
    }
    EXPECT_GT(heldFrames, 10); // the ad was on screen long enough to tell
    EXPECT_EQ(heardWhileOpen, 0.0f);
    ASSERT_FALSE(rt().suspended());
    EXPECT_GT(loudestOver(0.5f), 0.01f);
}

} // namespace
} // namespace rr
