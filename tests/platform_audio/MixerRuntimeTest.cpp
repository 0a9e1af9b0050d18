#include "AudioTestSupport.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace rr {
namespace {

using namespace audiotest;

// The mixer as the game wires it: attached to the runtime, moved on by its frames.
struct AttachedMixer : ::testing::Test {
    static constexpr float frame = 1.0f / 60.0f;
    AudioMixer mixer;
    Runtime rt;

    AttachedMixer() { mixer.attach(rt); }
    AudioSource& source(ClipPtr clip) {
        auto& s = rt.activeScene().create("sound").add<AudioSource>();
        s.clip = std::move(clip);
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.frame(frame);
    }
};

TEST_F(AttachedMixer, IsTheRuntimesServiceAndPlaysInRealTime) {
    EXPECT_EQ(rt.service<AudioMixer>(), &mixer);
    AudioSource& s = source(constantClip(AudioClip::sampleRate / 2, 0.5f));
    // A paused game (time scale 0) still hears its sounds end on time.
    rt.clock().setTimeScale(0.0f);
    s.play();
    frames(1 + 27);
    EXPECT_TRUE(s.isPlaying());
    frames(4);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AttachedMixer, HoldsEverySoundWhileTheGameIsSuspended) {
    AudioSource& s = source(constantClip(AudioClip::sampleRate / 2, 0.5f));
    s.ignoresPause = true;
    s.play();
    frames(10);
    rt.suspend(this);
    frames(120);
    EXPECT_TRUE(mixer.suspended());
    EXPECT_TRUE(s.isPlaying());
    std::vector<float> out(2048);
    mixer.mix(out.data(), 2048, 1);
    EXPECT_EQ(loudest(out, AudioMixer::rampFrames), 0.0f);
    rt.resume(this);
    frames(10);
    EXPECT_FALSE(mixer.suspended());
    EXPECT_TRUE(s.isPlaying());
    frames(15);
    EXPECT_FALSE(s.isPlaying());
}

// The game thread plays, changes, stops and destroys sources, and lets go of their clips,
// while another thread mixes as a sound card's callback would.
TEST_F(AttachedMixer, MixesOnAnotherThreadWhileTheGamePlaysAndStops) {
    std::atomic<bool> done{false};
    std::atomic<bool> outOfRange{false};
    std::thread audio([&] {
        std::vector<float> buffer(2 * 256);
        while (!done.load()) {
            mixer.mix(buffer.data(), 256, 2);
            for (float v : buffer)
                if (!std::isfinite(v) || std::fabs(v) > 1.0f)
                    outOfRange = true;
        }
    });
    // On a loaded machine the audio thread may not be scheduled for a while: every so often
    // the game waits (bounded) until it has mixed again, so the two really run side by side.
    int interleaved = 0;
    auto awaitMixing = [&] {
        const std::uint64_t before = mixer.framesMixed();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (mixer.framesMixed() == before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        if (mixer.framesMixed() != before)
            ++interleaved;
    };
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 1500; ++i) {
        if (i % 100 == 0)
            awaitMixing();
        SceneObject& o = rt.activeScene().create("sound");
        auto& s = o.add<AudioSource>();
        // Each clip is held by its source alone: it dies with the source and the voices.
        s.clip = constantClip(200 + static_cast<std::size_t>(i % 7) * 300, 0.2f);
        s.loop = i % 3 == 0;
        s.pitch = 0.5f + static_cast<float>(i % 5) * 0.4f;
        s.play();
        if (i % 2 == 0)
            s.playOneShot(constantClip(400, 0.1f));
        objects.push_back(&o);
        if (i % 4 == 1)
            s.stop();
        if (i % 5 == 2)
            o.setActive(false);
        if (objects.size() > 20) {
            rt.destroy(*objects.front());
            objects.erase(objects.begin());
        }
        mixer.setPaused(i % 50 < 5);
        frames(1);
    }
    done = true;
    audio.join();
    EXPECT_FALSE(outOfRange.load());
    EXPECT_EQ(interleaved, 15);
}

} // namespace
} // namespace rr
