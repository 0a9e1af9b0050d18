/*
 * Runs two integrators whose states, ic1 and ic2, carry over from sample to sample. setCutoff()
 * changes the coefficients and leaves those states alone, so a sweep does not restart the filter.
 */
#include "platform/audio/StateVariableFilter.h"

#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rr {

void StateVariableFilter::setCutoff(float hertz, float q) {
    // Below Nyquist, or the tangent runs off.
    const float nyquist = AudioClip::sampleRate * 0.5f;
    const float cutoff = std::clamp(hertz, 10.0f, nyquist * 0.95f);
    const float g = std::tan(std::numbers::pi_v<float> * cutoff / AudioClip::sampleRate);
    // Damping is the inverse of q; the floor of 0.5 keeps it at 2 or less and avoids a division by
    // zero.
    k = 1.0f / std::max(q, 0.5f);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

StateVariableFilter::Output StateVariableFilter::process(float in) {
    const float v3 = in - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    // Trapezoidal update: the new state is twice the output less the old state.
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    // High pass is what remains of the input after the damped band and the low part.
    return {v2, v1, in - k * v1 - v2};
}

} // namespace rr
