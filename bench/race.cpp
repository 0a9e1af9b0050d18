// What a career race costs the game without a window: one frame of the race (1/60 s: scripts,
// two physics ticks, the triggers) with the autopilot driving car 0 on the longest track, and
// building a race scene's levels (placing the twenty level objects and activating one, the
// longest). Each run reports the median and the 95th percentile of single frames or builds.
//
//   bench_race --benchmark_min_time=2

#include "content/LevelPlacement.h"
#include "content/TrackHarness.h"
#include "content/TrackLevel.h"
#include "content/TrackLibrary.h"
#include "platform/app/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Runtime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const rr::TrackLibrary& library() {
    // The tracks of the source tree this benchmark was built from.
    static const rr::TrackLibrary tracks = rr::TrackLibrary::load(
        std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "tracks");
    return tracks;
}

struct Longest {
    rr::TrackMode mode = rr::TrackMode::Stunt;
    int level = 0;
};

Longest longestTrack() {
    Longest best;
    float longest = 0.0f;
    for (rr::TrackMode mode : {rr::TrackMode::Stunt, rr::TrackMode::Impossible})
        for (int level = 0; level < rr::TrackLibrary::levelsPerMode; ++level) {
            const float length = rr::TrackLayout::of(*library().find(mode, level)).raceLength();
            if (length > longest) {
                longest = length;
                best = {mode, level};
            }
        }
    return best;
}

void report(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p95_us"] = micros[std::min(micros.size() - 1, micros.size() * 95 / 100)];
}

void raceFrame(benchmark::State& state) {
    rr::Log::setLevel(rr::LogLevel::Off);
    const Longest at = longestTrack();
    const auto track = library().find(at.mode, at.level);
    auto race = std::make_unique<rr::TrackHarness>(track, rr::TrackHarness::firstRunCar0());
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = Clock::now();
        race->frame();
        const auto took = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(took);
        micros.push_back(took * 1e6);
        if (race->result().finished || race->result().fell) {
            state.PauseTiming();
            race = std::make_unique<rr::TrackHarness>(track, rr::TrackHarness::firstRunCar0());
            state.ResumeTiming();
        }
    }
    state.SetLabel(rr::TrackLibrary::fileOf(at.mode, at.level).string());
    report(state, micros);
}
BENCHMARK(raceFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void raceSceneBuild(benchmark::State& state) {
    rr::Log::setLevel(rr::LogLevel::Off);
    const Longest at = longestTrack();
    std::vector<double> micros;
    for (auto _ : state) {
        auto rt = std::make_unique<rr::Runtime>();
        const auto start = Clock::now();
        rr::PhysicsWorld::of(*rt);
        rt->beginBuild();
        const auto levels = rr::LevelPlacement::place(rt->activeScene(), library(), at.mode);
        levels[static_cast<std::size_t>(at.level)]->setActive(true);
        rt->endBuild();
        const auto took = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(took);
        micros.push_back(took * 1e6);
        state.PauseTiming();
        rt.reset();
        state.ResumeTiming();
    }
    state.SetLabel(rr::TrackLibrary::fileOf(at.mode, at.level).string());
    report(state, micros);
}
BENCHMARK(raceSceneBuild)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
