/*
 * Runs the SDL audio device against two driver choices. With the dummy driver, SDL's own thread
 * pulls frames from the mixer while the test waits for its count to rise. With a driver name SDL
 * does not know, the device stays closed and the runtime alone carries a playing source to its
 * end. The driver must be chosen before the device is built, so the choice is declared first and
 * outlives it.
 */
#include "platform/window/SdlAudioDevice.h"

#include "platform/app/Log.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Chooses SDL's audio driver for one test and puts the old choice back after it.
class AudioDriverChoice {
  public:
    explicit AudioDriverChoice(const char* driver) {
        // Copied into a string before the setenv below, which may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER"))
            previous = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverChoice() {
        if (previous)
            setenv("SDL_AUDIODRIVER", previous->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

  private:
    std::optional<std::string> previous;
};

// SDL's dummy driver has no sound card behind it but runs its audio thread on the clock, as
// a card would: the callback pulls the mix.
TEST(SdlAudioDevice, FeedsTheMixerOnTheDummyDriver) {
    AudioDriverChoice dummy("dummy");
    rr::AudioMixer mixer;
    mixer.update(0.0f);
    rr::SdlAudioDevice device(mixer);
    ASSERT_TRUE(device.isOpen());
    EXPECT_EQ(device.driver(), "dummy");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixer.framesMixed() < 2u * rr::SdlAudioDevice::bufferFrames &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(mixer.framesMixed(), 2u * rr::SdlAudioDevice::bufferFrames);
}

TEST(SdlAudioDevice, WithoutADeviceSaysSoOnceAndTheGameGoesOn) {
    AudioDriverChoice none("no-such-driver");
    std::vector<std::string> lines;
    rr::Log::setSink([&](rr::LogLevel, std::string_view line) { lines.emplace_back(line); });
    rr::AudioMixer mixer;
    rr::Runtime rt;
    mixer.attach(rt);
    {
        rr::SdlAudioDevice device(mixer);
        EXPECT_FALSE(device.isOpen());
        EXPECT_EQ(device.driver(), "");
        auto& source = rt.activeScene().create("click").add<rr::AudioSource>();
        // The 4410 samples must outlast one frame of 1/60 s but end within eleven, about 0.18 s.
        source.clip =
            std::make_shared<const rr::AudioClip>("click", std::vector<float>(4410, 0.5f));
        source.play();
        rt.frame(1.0f / 60.0f);
        EXPECT_TRUE(source.isPlaying());
        for (int i = 0; i < 10; ++i)
            rt.frame(1.0f / 60.0f);
        EXPECT_FALSE(source.isPlaying());
    }
    // The sink holds a reference to the local lines, so it is taken out before they go.
    rr::Log::setSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no sound"), std::string::npos) << lines[0];
    // Nothing pulled the mix, so the click ended by the runtime's frames alone.
    EXPECT_EQ(mixer.framesMixed(), 0u);
}

} // namespace
