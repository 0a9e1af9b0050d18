#include "platform/audio/SampleWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rr {
namespace {

// A loop's last note rings on over its start, as it does when the loop repeats; a one-off
// clip just ends.
TEST(SampleWriter, WrapsWhatRunsPastALoopsEndOntoItsStart) {
    const Note late{0.009, 0.005, 1000.0f, 1.0f, Waveform::Square, {0.0f, 0.0f, 1.0f, 0.0f}};
    for (bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "loop" : "one-off");
        std::vector<float> samples(SampleWriter::frameOf(0.01), 0.0f);
        SampleWriter(samples, wrap).add(late);
        float head = 0.0f;
        for (std::size_t i = 0; i < SampleWriter::frameOf(0.003); ++i)
            head = std::max(head, std::fabs(samples[i]));
        if (wrap)
            EXPECT_GT(head, 0.5f);
        else
            EXPECT_EQ(head, 0.0f);
        EXPECT_GT(std::fabs(samples.back()), 0.0f);
    }
}

} // namespace
} // namespace rr
