/*
 * Keeps the slider's value within its bounds, whichever of them is larger, and calls the handlers
 * only when setValue() really changes it.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace rr {

float Slider::clampValue(float v) const {
    if (!std::isfinite(v))
        return current;
    return std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void Slider::setValue(float v) {
    const float next = clampValue(v);
    if (next == current)
        return;
    current = next;
    // Handlers run from a copy, so one that registers another cannot upset this loop.
    std::vector<Handler> copy = handlers;
    for (auto& handler : copy)
        handler(current);
}

void Slider::setValueWithoutNotify(float v) {
    current = clampValue(v);
}

} // namespace rr
