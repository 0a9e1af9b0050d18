// What the progress store costs a frame. The store's files go to $RR_BENCH_DIR when it is set
// (to measure the disk the game really uses), otherwise to the system's temp folder.
//
//   bench_store --benchmark_min_time=0.2

#include "platform/app/Log.h"
#include "platform/store/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path benchDir() {
    const char* chosen = std::getenv("RR_BENCH_DIR");
    const fs::path base = chosen && *chosen ? fs::path(chosen) : fs::temp_directory_path();
    return base / ("rr-bench-store-" + std::to_string(::getpid()) + "-" +
                   std::to_string(std::random_device{}()));
}

// A store in a folder of its own, removed afterwards.
struct BenchStore {
    BenchStore() : dir(benchDir()) {
        rr::Log::setLevel(rr::LogLevel::Warn);
        store = rr::KeyValueStore::open(dir / "progress.db").store;
    }
    ~BenchStore() {
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    fs::path dir;
    std::unique_ptr<rr::KeyValueStore> store;
};

// The floor under every commit: one 4 KB write and its fdatasync, as the WAL append does.
void BM_DiskFsync4K(benchmark::State& state) {
    const fs::path dir = benchDir();
    fs::create_directories(dir);
    const fs::path file = dir / "fsync.bin";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        state.SkipWithError("cannot create the fsync file");
        return;
    }
    std::vector<char> page(4096, 'p');
    for (auto _ : state) {
        if (::pwrite(fd, page.data(), page.size(), 0) != static_cast<ssize_t>(page.size()) ||
            ::fdatasync(fd) != 0) {
            state.SkipWithError("write or fdatasync failed");
            break;
        }
    }
    ::close(fd);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_DiskFsync4K)->Unit(benchmark::kMicrosecond);

// A frame that wrote `writes` keys, then its end-of-frame commit (one transaction, one fsync).
void BM_FrameCommit(benchmark::State& state) {
    BenchStore bench;
    if (!bench.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const int writes = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    for (int n = 0; n < writes; ++n)
        keys.push_back("key" + std::to_string(n));
    std::int32_t value = 0;
    for (auto _ : state) {
        ++value; // a new value each frame, so every write really goes to disk
        for (const std::string& key : keys)
            bench.store->setInt(key, value);
        if (!bench.store->commit()) {
            state.SkipWithError("commit failed");
            break;
        }
        if (value % 1000 == 0) { // the game checkpoints at scene loads
            state.PauseTiming();
            bench.store->checkpoint();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * writes);
}
BENCHMARK(BM_FrameCommit)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// A per-frame read: a hash look-up in memory, in a store the size of a played game's.
void BM_ReadInt(benchmark::State& state) {
    auto store = rr::KeyValueStore::inMemory();
    for (int n = 0; n < 300; ++n)
        store->setInt("key" + std::to_string(n), n);
    store->setInt("earn", 1234);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->getInt("earn"));
}
BENCHMARK(BM_ReadInt);

// The first run: the upgrade catalogue seeds 200 keys in one frame, then that frame commits.
void BM_Seed200ThenCommit(benchmark::State& state) {
    BenchStore bench;
    if (!bench.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    std::vector<std::string> keys;
    for (int n = 0; n < 200; ++n)
        keys.push_back("seed" + std::to_string(n));
    std::int32_t value = 0;
    for (auto _ : state) {
        ++value;
        for (std::size_t n = 0; n < keys.size(); ++n) {
            if (n % 4 == 1)
                bench.store->setText(keys[n], std::to_string(value) + " - 210");
            else if (n % 4 == 3)
                bench.store->setFloat(keys[n], static_cast<float>(value) * 0.01f);
            else
                bench.store->setInt(keys[n], value);
        }
        if (!bench.store->commit()) {
            state.SkipWithError("commit failed");
            break;
        }
    }
}
BENCHMARK(BM_Seed200ThenCommit)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
