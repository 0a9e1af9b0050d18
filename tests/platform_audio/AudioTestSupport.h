#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace rr::audiotest {

inline ClipPtr makeClip(std::vector<float> samples, const std::string& name = "test") {
    return std::make_shared<const AudioClip>(name, std::move(samples));
}

// The same value throughout: what comes out is the gain at work.
inline ClipPtr constantClip(std::size_t frames, float value) {
    return makeClip(std::vector<float>(frames, value), "constant");
}

// Sample i holds i / frames: what comes out says where in the clip playback is.
inline ClipPtr rampClip(std::size_t frames) {
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<float>(i) / static_cast<float>(frames);
    return makeClip(std::move(samples), "ramp");
}

inline float largestStep(const std::vector<float>& samples) {
    float largest = 0.0f;
    for (std::size_t i = 1; i < samples.size(); ++i)
        largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
    return largest;
}

inline float loudest(const std::vector<float>& samples, std::size_t from = 0) {
    float peak = 0.0f;
    for (std::size_t i = from; i < samples.size(); ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

// A runtime with a mixer, and sources on objects of its scene. The mixer is declared first so
// that it outlives the runtime, as in the game.
struct AudioRig {
    static constexpr float frame = 1.0f / 60.0f;
    static constexpr int ramp = AudioMixer::rampFrames;

    AudioMixer mixer;
    Runtime rt;

    AudioRig() { rt.provide<AudioMixer>(&mixer); }

    AudioSource& source(const std::string& name, ClipPtr clip = nullptr) {
        auto& s = rt.activeScene().create(name).add<AudioSource>();
        s.clip = std::move(clip);
        return s;
    }
    // Mono output of the next `frames` frames, after handing over the game's state.
    std::vector<float> mix(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames), -9.0f);
        mixer.mix(out.data(), frames, 1);
        return out;
    }
    std::vector<float> updateAndMix(int frames) {
        mixer.update(0.0f);
        return mix(frames);
    }
    // Game frames passing, with no device listening.
    void passFrames(int count) {
        for (int i = 0; i < count; ++i)
            mixer.update(frame);
    }
};

struct MixerFixture : ::testing::Test, AudioRig {};

} // namespace rr::audiotest
