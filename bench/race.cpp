// What a career race costs the game without a window.
//  - gameRaceFrame: one frame (1/60 s) of the real race scene as the game runs it headless: the
//    game itself (app/Game, the shipped settings, its store committing each frame) on the
//    longest career track, every race script (GamePlayController, playercontroller, the
//    triggers, the HUD, the cameras), two 120 Hz physics ticks, the autopilot driving the
//    selected car; raced from the countdown's end to the finish, again and again.
//  - raceFrame: the same track in the lighter content/TrackHarness (track, car, autopilot,
//    physics and triggers, none of the race screen's scripts).
//  - sceneBuild/NAME: what the game does to open a scene: the frame in which it loads (the old
//    scene torn down, the new one built) and the new scene's first frame (its scripts start).
//  - raceSceneBuild: placing the twenty level objects and activating the longest one.
// Each run reports the median, 5th and 95th percentile of single frames or builds (µs).
//
//   bench_race --benchmark_min_time=2

#include "bench/support/HeadlessSession.h"
#include "bench/support/Samples.h"
#include "content/LevelPlacement.h"
#include "content/TrackHarness.h"
#include "content/TrackLevel.h"
#include "content/TrackLibrary.h"
#include "platform/app/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Runtime.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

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

Longest longestOf(std::vector<rr::TrackMode> modes) {
    Longest best;
    float longest = 0.0f;
    for (rr::TrackMode mode : modes)
        for (int level = 0; level < rr::TrackLibrary::levelsPerMode; ++level) {
            const float length = rr::TrackLayout::of(*library().find(mode, level)).raceLength();
            if (length > longest) {
                longest = length;
                best = {mode, level};
            }
        }
    return best;
}

Longest longestTrack() {
    return longestOf({rr::TrackMode::Stunt, rr::TrackMode::Impossible});
}

// The race scene of a mode, and the keys that choose its level and unlock the rest.
struct RaceScene {
    const char* scene;
    const char* selected;
    const char* unlock;
};

RaceScene raceSceneOf(rr::TrackMode mode) {
    if (mode == rr::TrackMode::Stunt)
        return {"LevelsScene", "SelectedLevel", "Unlock"};
    return {"ImpossibleReradu", "SelectedLevel1", "Unlock1"};
}

// Past the tutorial, ads off, the level chosen: a returning player's store.
std::string returningPlayer(const Longest& at) {
    const RaceScene race = raceSceneOf(at.mode);
    return std::string(
               "wait-scene Main 15\nset-int TutStates 17\nset-int Next 0\nset-int ADD 0\n") +
           "set-int " + race.selected + " " + std::to_string(at.level) + "\n" + "set-int " +
           race.unlock + " 19\n";
}

// Opens the race and lets the autopilot drive once the countdown is over.
std::string startRace(const Longest& at) {
    return std::string("load-scene ") + raceSceneOf(at.mode).scene +
           "\nwait-active DrivingControls 10\ndrive on\n";
}

void gameRaceFrame(benchmark::State& state) {
    rr::Log::setLevel(rr::LogLevel::Off);
    const Longest at = longestTrack();
    rr::bench::HeadlessSession game;
    if (!game.play(returningPlayer(at)) || !game.play(startRace(at))) {
        state.SkipWithError(game.why().c_str());
        return;
    }
    rr::bench::Samples samples;
    for (auto _ : state) {
        const auto start = samples.start();
        game.frame();
        samples.stop(state, start);
        // The driving controls go when the race ends (the finish, or a fall): race again.
        if (!game.active("DrivingControls") && !game.play(startRace(at))) {
            state.SkipWithError(game.why().c_str());
            return;
        }
    }
    state.SetLabel(std::string(raceSceneOf(at.mode).scene) + " " +
                   rr::TrackLibrary::fileOf(at.mode, at.level).string());
    samples.report(state);
}
BENCHMARK(gameRaceFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void raceFrame(benchmark::State& state) {
    rr::Log::setLevel(rr::LogLevel::Off);
    const Longest at = longestTrack();
    const auto track = library().find(at.mode, at.level);
    auto race = std::make_unique<rr::TrackHarness>(track, rr::TrackHarness::firstRunCar0());
    rr::bench::Samples samples;
    for (auto _ : state) {
        const auto start = samples.start();
        race->frame();
        samples.stop(state, start);
        if (race->result().finished || race->result().fell) {
            state.PauseTiming();
            race = std::make_unique<rr::TrackHarness>(track, rr::TrackHarness::firstRunCar0());
            state.ResumeTiming();
        }
    }
    state.SetLabel(rr::TrackLibrary::fileOf(at.mode, at.level).string());
    samples.report(state);
}
BENCHMARK(raceFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void raceSceneBuild(benchmark::State& state) {
    rr::Log::setLevel(rr::LogLevel::Off);
    const Longest at = longestTrack();
    rr::bench::Samples samples;
    for (auto _ : state) {
        auto rt = std::make_unique<rr::Runtime>();
        const auto start = samples.start();
        rr::PhysicsWorld::of(*rt);
        rt->beginBuild();
        const auto levels = rr::LevelPlacement::place(rt->activeScene(), library(), at.mode);
        levels[static_cast<std::size_t>(at.level)]->setActive(true);
        rt->endBuild();
        samples.stop(state, start);
        state.PauseTiming();
        rt.reset();
        state.ResumeTiming();
    }
    state.SetLabel(rr::TrackLibrary::fileOf(at.mode, at.level).string());
    samples.report(state);
}
BENCHMARK(raceSceneBuild)->UseManualTime()->Unit(benchmark::kMillisecond);

// Opens a scene from the light mode screen, the way a player reaches the garage or a race.
void sceneBuild(benchmark::State& state, const std::string& scene, rr::TrackMode mode) {
    rr::Log::setLevel(rr::LogLevel::Off);
    rr::bench::HeadlessSession game;
    if (!game.play(returningPlayer(longestOf({mode})))) {
        state.SkipWithError(game.why().c_str());
        return;
    }
    rr::bench::Samples samples;
    for (auto _ : state) {
        game.runtime().loadScene("ModeSelection");
        game.frame();
        game.frame();
        const auto start = samples.start();
        game.runtime().loadScene(scene);
        game.frame();
        game.frame();
        samples.stop(state, start);
        if (game.runtime().activeScene().name() != scene) {
            state.SkipWithError("the scene did not open");
            return;
        }
    }
    samples.report(state);
}
BENCHMARK_CAPTURE(sceneBuild, Main, std::string("Main"), rr::TrackMode::Stunt)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sceneBuild, LevelsScene, std::string("LevelsScene"), rr::TrackMode::Stunt)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sceneBuild, ImpossibleReradu, std::string("ImpossibleReradu"),
                  rr::TrackMode::Impossible)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
