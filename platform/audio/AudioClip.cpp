/*
 * Takes over the name and samples by move, keeping the samples as given.
 */
#include "platform/audio/AudioClip.h"

#include <utility>

namespace rr {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : clipName(std::move(name)), data(std::move(samples)) {}

} // namespace rr
