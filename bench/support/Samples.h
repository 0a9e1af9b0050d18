#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace benchmark {
class State;
}

namespace rr::bench {

// Times single iterations of a benchmark by hand (for UseManualTime) and keeps every one, so the
// run can report the median and the 5th to 95th percentile of them rather than a mean.
class Samples {
  public:
    using Clock = std::chrono::steady_clock;

    // Each iteration does `perIteration` operations; the counters are per operation.
    explicit Samples(int perIteration = 1) : perIteration(perIteration) {}

    Clock::time_point start() const { return Clock::now(); }
    // Ends the iteration begun at `begin`: its time goes to the state and to the samples.
    void stop(benchmark::State& state, Clock::time_point begin);
    // Keeps the time since `begin` as a sample without counting it as the iteration's: a
    // yardstick measured in the same loop as what the benchmark times.
    void record(Clock::time_point begin);
    // Adds the counters median_us, p5_us and p95_us (per operation) to the state, each name
    // after `prefix`.
    void report(benchmark::State& state, const std::string& prefix = "") const;
    // The median of the samples so far (µs per operation), 0 for none.
    double median() const;

  private:
    int perIteration;
    std::vector<double> micros;
};

} // namespace rr::bench
