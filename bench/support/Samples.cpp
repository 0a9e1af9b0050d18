/*
 * Turns the time since a begin point into microseconds per operation, gathered in one list that
 * the summaries work through afresh on each call.
 */
#include "bench/support/Samples.h"

#include "bench/support/Spread.h"

#include <benchmark/benchmark.h>

namespace rr::bench {

void Samples::stop(benchmark::State& state, Clock::time_point begin) {
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    // The state gets the whole iteration in seconds, the list its share per operation: 0.002 s
    // over 4 operations is kept as 500.
    state.SetIterationTime(seconds);
    micros.push_back(seconds * 1e6 / perIteration);
}

void Samples::record(Clock::time_point begin) {
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    micros.push_back(seconds * 1e6 / perIteration);
}

void Samples::report(benchmark::State& state, const std::string& prefix) const {
    // Without samples the counters are left out, not reported as zero.
    if (micros.empty())
        return;
    const Spread s = Spread::of(micros);
    state.counters[prefix + "median_us"] = s.median;
    state.counters[prefix + "p5_us"] = s.p5;
    state.counters[prefix + "p95_us"] = s.p95;
}

double Samples::median() const {
    return Spread::of(micros).median;
}

} // namespace rr::bench
