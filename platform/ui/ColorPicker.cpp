#include "platform/ui/ColorPicker.h"

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
bool finite(const UiColor& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

float unit(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

bool same(const UiColor& a, const UiColor& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
} // namespace

bool ColorPicker::accept(const UiColor& c) {
    if (!finite(c))
        return false;
    const UiColor next{unit(c.r), unit(c.g), unit(c.b), unit(c.a)};
    if (same(next, current))
        return false;
    current = next;
    return true;
}

void ColorPicker::setColor(const UiColor& c) {
    if (!accept(c))
        return;
    // A copy: a listener that sets the colour again must not change what the others are told.
    const UiColor told = current;
    listeners.notify(told);
}

void ColorPicker::setColorWithoutNotify(const UiColor& c) {
    accept(c);
}

} // namespace rr
