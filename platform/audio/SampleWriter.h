#pragma once

#include "platform/audio/Note.h"

#include <cstddef>
#include <vector>

namespace rr {

// Adds sounds into a clip's samples. A looping clip wraps what runs past its end back onto its
// start, so the ring of the last notes sounds through the seam as it would in a repeat;
// otherwise it is cut at the end.
class SampleWriter {
  public:
    SampleWriter(std::vector<float>& samples, bool wrap) : samples(samples), wrap(wrap) {}

    void add(const Note& note);
    // Adds `value` at sample `index` counted from the start (wrapped or dropped past the end).
    void addAt(std::size_t index, float value);
    static std::size_t frameOf(double seconds);

  private:
    std::vector<float>& samples;
    bool wrap;
};

} // namespace rr
