#include "AudioTestSupport.h"

#include "platform/app/Log.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/EnginePitch.h"

#include <cmath>
#include <set>

namespace rr {
namespace {

using namespace audiotest;

const ClipLibrary& library() {
    static const ClipLibrary clips = ClipLibrary::synthesise();
    return clips;
}

struct ExpectedClip {
    const char* name;
    double seconds;
    bool loops;
};

// Music loops are four bars of 4/4: 16 beats at each song's tempo.
const ExpectedClip expectedClips[] = {
    {"click", 0.03, false},
    {"engine", 1.0, true},
    {"nitro", 1.5, false},
    {"complete", 1.5, false},
    {"star", 0.9, false},
    {"coin", 0.06, false},
    {"music0", 16 * 60.0 / 128, true},
    {"music1", 16 * 60.0 / 112, true},
    {"music2", 16 * 60.0 / 140, true},
};

float rms(std::span<const float> samples) {
    double sum = 0.0;
    for (float s : samples)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

TEST(ClipLibrary, HoldsEveryClipAudibleInRangeAndOfItsLength) {
    std::set<std::string> expectedNames;
    for (const ExpectedClip& e : expectedClips) {
        SCOPED_TRACE(e.name);
        expectedNames.insert(e.name);
        ClipPtr clip = library().clip(e.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_NEAR(static_cast<double>(clip->frameCount()), e.seconds * AudioClip::sampleRate,
                    1.0);
        for (float s : clip->samples())
            ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 1.0f) << s;
        EXPECT_GT(rms(clip->samples()), 0.02f);
    }
    const std::vector<std::string> names = library().names();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expectedNames);
}

TEST(ClipLibrary, SynthesisGivesTheSameSamplesEveryTime) {
    const ClipLibrary again = ClipLibrary::synthesise();
    for (const ExpectedClip& e : expectedClips) {
        SCOPED_TRACE(e.name);
        const auto first = library().clip(e.name)->samples();
        const auto second = again.clip(e.name)->samples();
        ASSERT_EQ(first.size(), second.size());
        EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin()));
    }
}

TEST(ClipLibrary, LoopsJoinTheirStartWithoutASeam) {
    // The step from the last sample to the first is no bigger than the steps on either side of
    // the join: a cut note or an unfolded end would jump.
    constexpr std::ptrdiff_t near = 441;
    for (const ExpectedClip& e : expectedClips) {
        if (!e.loops)
            continue;
        SCOPED_TRACE(e.name);
        const auto s = library().clip(e.name)->samples();
        const std::vector<float> before(s.end() - near, s.end());
        const std::vector<float> after(s.begin(), s.begin() + near);
        const float join = std::fabs(s.front() - s.back());
        EXPECT_LE(join, std::max(largestStep(before), largestStep(after))) << join;
    }
}

TEST(ClipLibrary, MusicLoopsComeInOrder) {
    const std::vector<ClipPtr> loops = library().musicLoops();
    ASSERT_EQ(loops.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loops[i]->name(), "music" + std::to_string(i));
}

TEST(ClipLibrary, AnUnknownNameIsNullWithOneLogLine) {
    int lines = 0;
    Log::setSink([&](LogLevel, std::string_view) { ++lines; });
    EXPECT_EQ(library().clip("horn"), nullptr);
    Log::setSink({});
    EXPECT_EQ(lines, 1);
}

TEST(EnginePitch, FollowsTheSpeed) {
    struct Case {
        float kmh;
        float pitch;
    };
    const Case cases[] = {
        {0.0f, 0.8f},    {30.0f, 1.1f},  {45.0f, 1.275f}, {100.0f, 1.85f},
        {-60.0f, 1.45f}, {220.0f, 2.8f}, {500.0f, 2.8f},  {std::nanf(""), 0.8f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EnginePitch::forSpeed(c.kmh), c.pitch, 1e-5f) << c.kmh << " km/h";
    float previous = 0.0f;
    for (float kmh = 0.0f; kmh <= 300.0f; kmh += 0.5f) {
        const float pitch = EnginePitch::forSpeed(kmh);
        ASSERT_GE(pitch, previous) << kmh << " km/h";
        ASSERT_LE(pitch, VoiceState::maxPitch);
        previous = pitch;
    }
}

} // namespace
} // namespace rr
