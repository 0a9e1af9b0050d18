#pragma once

#include <cstddef>
#include <vector>

namespace rr {

// The finishing steps every synthesised clip goes through.
class ClipShaping {
  public:
    // Scales the samples so that the loudest is `peak`; silence stays silence.
    static void normalise(std::vector<float>& samples, float peak);
    // Blends the last `overlap` samples into the first ones and drops them, so that a clip
    // rendered `overlap` samples longer than its loop joins its own start without a seam.
    static void foldLoop(std::vector<float>& samples, std::size_t overlap);
};

} // namespace rr
