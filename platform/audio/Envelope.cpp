#include "platform/audio/Envelope.h"

#include <algorithm>

namespace rr {

namespace {

float heldLevel(const Envelope& e, double t) {
    if (t < e.attack)
        return static_cast<float>(t / e.attack);
    const double intoDecay = t - e.attack;
    if (intoDecay < e.decay)
        return static_cast<float>(1.0 - (1.0 - e.sustain) * intoDecay / e.decay);
    return e.sustain;
}

} // namespace

float Envelope::level(double t, double held) const {
    if (t < 0.0 || t >= length(held))
        return 0.0f;
    if (t < held)
        return heldLevel(*this, t);
    // The fade starts from wherever the note was when it was let go.
    const float from = heldLevel(*this, held);
    const double intoRelease = t - held;
    return std::max(0.0f, static_cast<float>(from * (1.0 - intoRelease / release)));
}

} // namespace rr
