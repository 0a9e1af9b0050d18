// What sound costs: making the clips at start-up, and one device buffer of mixing on the audio
// thread, which must take a small part of the buffer's 23 ms.
//
//   bench_audio --benchmark_min_time=0.2

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void synthesiseClips(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(rr::ClipLibrary::synthesise());
}
BENCHMARK(synthesiseClips)->Unit(benchmark::kMillisecond);

// A busy race: the music, the engine and a stack of one-shots, all at odd pitches.
void mixOneBuffer(benchmark::State& state) {
    const rr::ClipLibrary clips = rr::ClipLibrary::synthesise();
    rr::AudioMixer mixer;
    rr::Runtime rt;
    rt.provide<rr::AudioMixer>(&mixer);
    const auto voices = static_cast<int>(state.range(0));
    for (int i = 0; i < voices; ++i) {
        auto& source = rt.activeScene().create("source").add<rr::AudioSource>();
        source.clip = clips.clip(i == 0 ? "music0" : "engine");
        source.loop = true;
        source.pitch = 0.8f + 0.05f * static_cast<float>(i);
        source.play();
    }
    mixer.update(0.0f);
    constexpr int frames = 1024;
    std::vector<float> buffer(frames * 2);
    for (auto _ : state) {
        mixer.mix(buffer.data(), frames, 2);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(mixOneBuffer)->Arg(1)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
