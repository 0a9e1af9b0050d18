/*
 * Checks the synthesised sounds themselves, the ways a ClipLibrary can come to hold them, and the
 * curve from speed to engine pitch. One table of expected clips drives the checks on length,
 * level, repeatability, order and loop joins, all against a single shared library. The tests of
 * deferred making use tiny counted recipes instead, so they can tell how often and on which thread
 * each recipe ran. Clip lengths serve there as identity: a frame count shows which clip a look-up
 * returned.
 */
#include "AudioTestSupport.h"

#include "platform/app/Log.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/EnginePitch.h"

#include <atomic>
#include <cmath>
#include <set>
#include <thread>

namespace rr {
namespace {

using namespace audiotest;

// The static is built at the first call and then shared, so the tests in one process pay for that
// synthesis once. It is const because they all read the same clips.
const ClipLibrary& library() {
    static const ClipLibrary clips = ClipLibrary::synthesise();
    return clips;
}

// One row per clip, in the library's own order, which a later test compares name by name. A new
// clip needs its row at the matching place.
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
    {"engineCoast", 1.0, true},
    {"wind", 2.0, true},
    {"squeal", 1.0, true},
    {"thump", 0.4, false},
    {"nitroBurn", 1.5, true},
    {"music0", 16 * 60.0 / 128, true},
    {"music1", 16 * 60.0 / 112, true},
    {"music2", 16 * 60.0 / 140, true},
};

// Sums in double so that long clips do not lose small squares to rounding. An empty span gives 0 /
// 0, which is not a number and so fails the caller's greater-than check.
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
        // A length need not be a whole number of frames: 16 beats at 112 a minute last about 8.571
        // s. One frame either way is therefore accepted.
        EXPECT_NEAR(static_cast<double>(clip->frameCount()), e.seconds * AudioClip::sampleRate,
                    1.0);
        for (float s : clip->samples())
            ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 1.0f) << s;
        EXPECT_GT(rms(clip->samples()), 0.02f);
    }
    // Comparing whole sets also catches a clip that is in the library but not in the table.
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

// Cheap stand-ins for the game's recipes, counting how often they run and on which thread.
struct CountedRecipes {
    // Atomic because the recipes may run on a worker thread while the test's own thread holds the
    // same object.
    std::atomic<int> runs{0};
    std::atomic<bool> offThread{false};
    // The recipes capture this, so the object must outlive their running. The tests declare it
    // before the library, which is therefore destroyed first.
    std::vector<ClipLibrary::Recipe> recipes(std::thread::id game) {
        std::vector<ClipLibrary::Recipe> all;
        for (int i = 0; i < 3; ++i)
            all.emplace_back([this, game, i] {
                ++runs;
                // Once true it stays true, so one recipe run away from the game's thread is enough
                // to be noticed.
                offThread = offThread || std::this_thread::get_id() != game;
                // Lengths of 10, 20 and 30 frames let a test recognise each clip by its frame
                // count.
                const auto frames = static_cast<std::size_t>(10 * (i + 1));
                return std::make_shared<const AudioClip>("clip" + std::to_string(i),
                                                         std::vector<float>(frames, 0.25f));
            });
        return all;
    }
};

// Made later, on the worker or by the first look-up, a library holds the same clips in the same
// order, each made once and whole before anyone gets it.
TEST(ClipLibrary, MadeLaterHoldsTheSameClipsWhicheverWayTheyAreMade) {
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "worker" : "first look-up");
        CountedRecipes counted;
        ClipLibrary later =
            ClipLibrary::synthesiseLater(counted.recipes(std::this_thread::get_id()));
        EXPECT_FALSE(later.ready());
        if (background) {
            later.makeInBackground();
            later.makeInBackground(); // a second call starts nothing more
        }
        // The look-up comes straight after the start, with no wait in the test, so it must itself
        // hold until the clip is whole. The 20 frames are 10 * (1 + 1).
        EXPECT_EQ(later.clip("clip1")->frameCount(), 20u);
        EXPECT_TRUE(later.ready());
        EXPECT_EQ(later.names(), (std::vector<std::string>{"clip0", "clip1", "clip2"}));
        // Three runs for three recipes: neither the second start nor the look-up made a clip
        // again.
        EXPECT_EQ(counted.runs, 3);
        if (background) {
            EXPECT_TRUE(counted.offThread);
        }
        later.makeInBackground(); // made already: nothing to start
        EXPECT_EQ(counted.runs, 3);
    }
}

TEST(ClipLibrary, AClipAddedBeforeTheMadeOnesArriveWinsOverOneOfItsName) {
    CountedRecipes counted;
    ClipLibrary later = ClipLibrary::synthesiseLater(counted.recipes(std::this_thread::get_id()));
    later.makeInBackground();
    // Five frames set this clip0 apart from the recipe's ten. The test does not wait for the
    // worker, so the added clip has to win whether or not the made ones are there yet.
    later.add(std::make_shared<const AudioClip>("clip0", std::vector<float>(5, 0.5f)));
    later.add(std::make_shared<const AudioClip>("horn", std::vector<float>(7, 0.5f)));
    EXPECT_EQ(later.clip("clip0")->frameCount(), 5u);
    EXPECT_EQ(later.clip("clip2")->frameCount(), 30u);
    // The made clips keep their recipe order and the extra one follows them, although it was added
    // without waiting for them. The replaced clip0 is listed once, in its usual place.
    EXPECT_EQ(later.names(), (std::vector<std::string>{"clip0", "clip1", "clip2", "horn"}));
    // A library with nothing to make stays as it is.
    ClipLibrary plain;
    plain.makeInBackground();
    EXPECT_TRUE(plain.ready());
    EXPECT_TRUE(plain.names().empty());
}

// The game's own recipes are the ones synthesise() makes, in the library's order.
TEST(ClipLibrary, TheGameRecipesAreTheLibrarysClips) {
    std::vector<std::string> names;
    for (const ExpectedClip& e : expectedClips)
        names.push_back(e.name);
    EXPECT_EQ(ClipLibrary::gameRecipes().size(), names.size());
    EXPECT_EQ(library().names(), names);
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
        // Only the 441 samples on each side of the join are compared, so a steep passage elsewhere
        // in the clip cannot excuse a jump here. A looping clip must be at least that long for
        // these iterators to be valid.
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
    // The sink refers to the local counter, so it is taken away before the counter goes out of
    // scope.
    Log::setSink({});
    EXPECT_EQ(lines, 1);
}

// Reversing counts by its size: -60 gives 1.45, and 45, halfway between 30 and 60, gives 1.275,
// halfway between 1.1 and 1.45. The pitch stays at 2.8 from 220 to 500, and a speed that is not a
// number gets the pitch of standing still.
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
    // The sweep looks between the table's points for a dip or an overshoot. Steps of 0.5 are exact
    // in a float, so 300 itself is reached.
    for (float kmh = 0.0f; kmh <= 300.0f; kmh += 0.5f) {
        const float pitch = EnginePitch::forSpeed(kmh);
        ASSERT_GE(pitch, previous) << kmh << " km/h";
        ASSERT_LE(pitch, VoiceState::maxPitch);
        previous = pitch;
    }
}

} // namespace
} // namespace rr
