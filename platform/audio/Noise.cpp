#include "platform/audio/Noise.h"

namespace rr {

float Noise::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The top 24 bits fit a float exactly.
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
}

} // namespace rr
