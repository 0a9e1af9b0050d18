#pragma once

#include <vector>

namespace rr::bench {

// The figures the table prints for a set of measurements: the median and the 5th to 95th
// percentile (the spread every row uses), the best and the worst.
struct Spread {
    int count = 0;
    double median = 0.0;
    double p5 = 0.0;
    double p95 = 0.0;
    double min = 0.0;
    double max = 0.0;

    // Nearest-rank percentiles; all zero for no samples.
    static Spread of(std::vector<double> samples);
};

} // namespace rr::bench
