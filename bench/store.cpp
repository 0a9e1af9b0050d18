// What the progress store costs a frame, against the disk's own limit and against the simple
// way of saving (one file rewritten whole on every write). Every run reports the median and the
// 5th to 95th percentile of single frames (µs).
//  - diskFsync4K: one 4 KB write and its fdatasync in the store's folder: the floor under any
//    durable commit there. diskAppend4K: the same appended to a growing file.
//  - frameCommit/N: a frame that wrote N keys, then its end-of-frame commit (one transaction),
//    each frame right after one 4 KB write + fdatasync (fsync_median_us, ...), and the ratio of
//    the two medians (fsync_ratio).
// Each of these starts after a sync of the disk, so writes still in flight from before (a build
// just written) do not land on the first samples.
//  - readInt: one read of a stored int (per read, timed in batches of 1000).
//  - wholeFileFrame/N: the same N writes to a 250-key file rewritten carefully on each write.
//  - firstRunSeed: every key of the catalogue written with its first-run value and committed,
//    on a new store, as the first run seeds them.
//
// The files go to $RR_BENCH_DIR when it is set (./bench sets it to the game's store folder, to
// measure the disk the game really uses), otherwise to the system's temp folder.
//
//   bench_store --benchmark_min_time=0.5

#include "bench/support/Samples.h"
#include "bench/support/WholeFileStore.h"
#include "platform/app/Log.h"
#include "platform/store/KeyValueStore.h"
#include "shell/ProgressStore.h"
#include "shell/StoreKeyByName.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path benchDir() {
    const char* chosen = std::getenv("RR_BENCH_DIR");
    const fs::path base = chosen && *chosen ? fs::path(chosen) : fs::temp_directory_path();
    return base / ("rr-bench-store-" + std::to_string(::getpid()) + "-" +
                   std::to_string(std::random_device{}()));
}

// A folder of its own, removed afterwards.
struct BenchFolder {
    BenchFolder() : dir(benchDir()) {
        rr::Log::setLevel(rr::LogLevel::Warn);
        std::error_code ec;
        fs::create_directories(dir, ec);
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    fs::path dir;
};

// Every key the catalogue names, each family spelt out for all its cars.
std::vector<std::string> catalogueKeys(const rr::ProgressStore::KeyInfo& row) {
    using Family = rr::ProgressStore::Family;
    if (row.family == Family::Fixed)
        return {std::string(row.name)};
    std::vector<std::string> keys;
    for (int car = row.firstCar; car <= row.lastCar; ++car)
        keys.push_back(row.family == Family::PerCarTwice
                           ? rr::ProgressStore::perCarCount(row.name, car)
                           : rr::ProgressStore::perCar(row.name, car));
    return keys;
}

// The first run's writes: the catalogue's default, or for the per-car rows that carry none
// (the upgrade catalogue's own values), a value of the row's type and usual size.
int seedCatalogue(rr::ProgressStore& store) {
    using Type = rr::ProgressStore::Type;
    int written = 0;
    for (const rr::ProgressStore::KeyInfo& row : rr::ProgressStore::catalogue())
        for (const std::string& key : catalogueKeys(row)) {
            if (row.type == Type::Int)
                store.setInt(rr::storeKeyByName(key), row.hasDefault ? row.defaultInt : 150);
            else if (row.type == Type::Float)
                store.setFloat(rr::storeKeyByName(key), row.hasDefault ? row.defaultFloat : 0.25f);
            else
                store.setText(rr::storeKeyByName(key), "140 - 210");
            ++written;
        }
    return written;
}

// Everything written before the measurement reaches the disk first: a disk still writing back
// the build would otherwise slow the first samples, and only those of whichever row came first.
void settleDisk() {
    ::sync();
}

// A file of pages for 4 KB writes, each made durable with fdatasync.
class PageFile {
  public:
    explicit PageFile(const fs::path& file)
        : fd(::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {}
    ~PageFile() {
        if (fd >= 0)
            ::close(fd);
    }
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    bool opened() const { return fd >= 0; }
    // A changed page at `at`, then fdatasync.
    bool write(off_t at) {
        ++page[0];
        return ::pwrite(fd, page.data(), page.size(), at) == static_cast<ssize_t>(page.size()) &&
               ::fdatasync(fd) == 0;
    }
    bool empty() { return ::ftruncate(fd, 0) == 0 && ::fdatasync(fd) == 0; }
    static constexpr off_t size = 4096;

  private:
    int fd;
    std::vector<char> page = std::vector<char>(size, 'p');
};

// A 4 KB write and fdatasync per iteration: in place over one page (the disk's own limit), or at
// the end of a growing file, as a journal append is, where the file's new size goes to disk with
// the data (reset now and then, as a journal is too).
void timePageSyncs(benchmark::State& state, const char* name, bool growing) {
    BenchFolder folder;
    PageFile file(folder.dir / name);
    if (!file.opened()) {
        state.SkipWithError("cannot create the file to write");
        return;
    }
    settleDisk();
    rr::bench::Samples samples;
    off_t end = 0;
    for (auto _ : state) {
        if (growing && end >= PageFile::size * 1000) {
            end = 0;
            if (!file.empty()) {
                state.SkipWithError("ftruncate failed");
                break;
            }
        }
        const auto start = samples.start();
        const bool ok = file.write(end);
        samples.stop(state, start);
        if (growing)
            end += PageFile::size;
        if (!ok) {
            state.SkipWithError("write or fdatasync failed");
            break;
        }
    }
    samples.report(state);
}

void diskFsync4K(benchmark::State& state) {
    timePageSyncs(state, "fsync.bin", false);
}
BENCHMARK(diskFsync4K)->UseManualTime()->Unit(benchmark::kMicrosecond);

void diskAppend4K(benchmark::State& state) {
    timePageSyncs(state, "append.bin", true);
}
BENCHMARK(diskAppend4K)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The commits and their yardstick in one loop, one after the other: whatever the disk is busy
// with from moment to moment weighs on both alike, so the ratio of their medians holds where
// each figure alone would not.
void frameCommit(benchmark::State& state) {
    BenchFolder folder;
    auto store = rr::KeyValueStore::open(folder.dir / "progress.db").store;
    PageFile yardstickFile(folder.dir / "fsync.bin");
    if (!store || !yardstickFile.opened()) {
        state.SkipWithError("cannot open the store or the file to write");
        return;
    }
    rr::ProgressStore progress(*store);
    seedCatalogue(progress);
    store->commit();
    store->checkpoint();
    const int writes = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    for (int car = 0; car < writes; ++car) // the upgrade values, a frame's usual writes
        keys.push_back(rr::ProgressStore::perCar("speed", car));
    settleDisk();
    rr::bench::Samples samples;
    rr::bench::Samples yardstick;
    std::int32_t value = 0;
    for (auto _ : state) {
        const auto synced = yardstick.start();
        const bool pageOk = yardstickFile.write(0);
        yardstick.record(synced);
        ++value; // a new value each frame, so every write really goes to disk
        const auto start = samples.start();
        for (const std::string& key : keys)
            progress.setInt(rr::storeKeyByName(key), value);
        const bool ok = store->commit();
        samples.stop(state, start);
        if (!ok || !pageOk) {
            state.SkipWithError(ok ? "write or fdatasync failed" : "commit failed");
            break;
        }
        if (value % 1000 == 0) // the game folds the journal back at scene loads
            store->checkpoint();
    }
    samples.report(state);
    yardstick.report(state, "fsync_");
    if (yardstick.median() > 0.0)
        state.counters["fsync_ratio"] = samples.median() / yardstick.median();
}
BENCHMARK(frameCommit)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMicrosecond);

void readInt(benchmark::State& state) {
    BenchFolder folder;
    auto store = rr::KeyValueStore::open(folder.dir / "progress.db").store;
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    rr::ProgressStore progress(*store);
    seedCatalogue(progress);
    store->commit();
    constexpr int batch = 1000;
    rr::bench::Samples samples(batch);
    for (auto _ : state) {
        const auto start = samples.start();
        for (int i = 0; i < batch; ++i)
            benchmark::DoNotOptimize(progress.getInt("earn"));
        samples.stop(state, start);
    }
    samples.report(state);
}
BENCHMARK(readInt)->UseManualTime()->Unit(benchmark::kNanosecond);

void wholeFileFrame(benchmark::State& state) {
    BenchFolder folder;
    rr::bench::WholeFileStore store(folder.dir / "progress.txt");
    for (int n = 0; n < 250; ++n)
        if (!store.setInt("key" + std::to_string(n), n)) {
            state.SkipWithError("cannot write the file");
            return;
        }
    const int writes = static_cast<int>(state.range(0));
    rr::bench::Samples samples;
    std::int32_t value = 0;
    for (auto _ : state) {
        ++value;
        const auto start = samples.start();
        bool ok = true;
        for (int n = 0; n < writes; ++n)
            ok = store.setInt("key" + std::to_string(n), value) && ok;
        samples.stop(state, start);
        if (!ok) {
            state.SkipWithError("a rewrite failed");
            break;
        }
    }
    samples.report(state);
}
BENCHMARK(wholeFileFrame)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMicrosecond);

void firstRunSeed(benchmark::State& state) {
    rr::bench::Samples samples;
    int keys = 0;
    for (auto _ : state) {
        BenchFolder folder;
        auto store = rr::KeyValueStore::open(folder.dir / "progress.db").store;
        if (!store) {
            state.SkipWithError("cannot open the store");
            return;
        }
        rr::ProgressStore progress(*store);
        const auto start = samples.start();
        keys = seedCatalogue(progress);
        const bool ok = store->commit();
        samples.stop(state, start);
        if (!ok) {
            state.SkipWithError("commit failed");
            return;
        }
    }
    state.counters["keys"] = keys;
    samples.report(state);
}
BENCHMARK(firstRunSeed)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
