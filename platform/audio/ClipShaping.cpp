#include "platform/audio/ClipShaping.h"

#include <algorithm>
#include <cmath>

namespace rr {

void ClipShaping::normalise(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0.0f)
        return;
    const float scale = peak / loudest;
    for (float& s : samples)
        s *= scale;
}

void ClipShaping::foldLoop(std::vector<float>& samples, std::size_t overlap) {
    if (overlap == 0 || overlap * 2 > samples.size())
        return;
    const std::size_t loop = samples.size() - overlap;
    for (std::size_t i = 0; i < overlap; ++i) {
        // A straight blend: what is folded is mostly the same wave as what it lands on (a loop
        // repeats), and for that an equal-power blend would swell.
        const float t = static_cast<float>(i) / static_cast<float>(overlap);
        samples[i] = samples[i] * t + samples[loop + i] * (1.0f - t);
    }
    samples.resize(loop);
}

} // namespace rr
