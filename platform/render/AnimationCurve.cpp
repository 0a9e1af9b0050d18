/*
 * Evaluates a curve by finding the two keys around a time and blending their values and tangents;
 * the lookup relies on the constructor's sorting.
 */
#include "platform/render/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace rr {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keyList(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order.
    std::stable_sort(keyList.begin(), keyList.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float AnimationCurve::evaluate(float time) const {
    if (keyList.empty() || std::isnan(time))
        return 0.0f;
    if (time <= keyList.front().time)
        return keyList.front().value;
    if (time >= keyList.back().time)
        return keyList.back().value;
    // The end checks above guarantee a key on both sides.
    auto next = std::upper_bound(keyList.begin(), keyList.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f)
        return b.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Tangents are per unit of time, so span rescales them to s. For linear(0, 0, 2, 4) at 0.5, s
    // is 0.25 and the terms 0.5625 + 0.625 - 0.1875 give 1.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

} // namespace rr
