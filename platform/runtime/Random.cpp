/*
 * Draws numbers from one shared engine; range(0, 3) on integers gives 0, 1 or 2, and an empty
 * range leaves the engine's sequence where it was.
 */
#include "platform/runtime/Random.h"

namespace rr {

int Random::range(int low, int high) {
    if (high <= low)
        return low;
    std::uniform_int_distribution<int> dist(low, high - 1);
    return dist(engine);
}

float Random::range(float low, float high) {
    if (high <= low)
        return low;
    std::uniform_real_distribution<float> dist(low, high);
    return dist(engine);
}

float Random::value() {
    std::uniform_real_distribution<float> dist(0.0f, 1.0f);
    return dist(engine);
}

} // namespace rr
