/*
 * Sorts its own copy of the samples and reads each percentile by position, without interpolating.
 */
#include "bench/support/Spread.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace rr::bench {

namespace {
double rank(const std::vector<double>& sorted, double fraction) {
    const auto last = static_cast<double>(sorted.size() - 1);
    // With 8 samples, 0.95 * 7 = 6.65 rounds to index 7. The list must not be empty, or size() - 1
    // wraps round.
    return sorted[static_cast<std::size_t>(std::lround(fraction * last))];
}
} // namespace

Spread Spread::of(std::vector<double> samples) {
    Spread s;
    if (samples.empty())
        return s;
    std::sort(samples.begin(), samples.end());
    s.count = static_cast<int>(samples.size());
    s.median = rank(samples, 0.5);
    s.p5 = rank(samples, 0.05);
    s.p95 = rank(samples, 0.95);
    s.min = samples.front();
    s.max = samples.back();
    return s;
}

} // namespace rr::bench
