/*
 * Computes once the factor by which next() lowers the level each sample.
 */
#include "platform/audio/Decay.h"

#include "platform/audio/AudioClip.h"

#include <cmath>

namespace rr {

Decay::Decay(float timeConstant)
    : factor(static_cast<float>(std::exp(-1.0 / (timeConstant * AudioClip::sampleRate)))) {}

} // namespace rr
