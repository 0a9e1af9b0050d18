/*
 * Fixes one scale and two offsets at construction, then converts between reference units and
 * window points by applying or undoing them.
 */
#include "platform/window/Letterbox.h"

#include <algorithm>
#include <limits>

namespace rr {

Letterbox::Letterbox(float windowWidth, float windowHeight) {
    // The tests are negated so that a NaN size returns here too, leaving factor at 0, which
    // toReference checks before it divides.
    if (!(windowWidth > 0.0f) || !(windowHeight > 0.0f))
        return;
    // A 1920x1200 window gives min(1.5, 1.667) = 1.5, so offsetX is 0 and offsetY is (1200 - 1080)
    // / 2 = 60.
    factor = std::min(windowWidth / Widget::referenceWidth, windowHeight / Widget::referenceHeight);
    offsetX = (windowWidth - Widget::referenceWidth * factor) * 0.5f;
    offsetY = (windowHeight - Widget::referenceHeight * factor) * 0.5f;
}

UiRect Letterbox::frame() const {
    return toWindow(UiRect{0.0f, 0.0f, Widget::referenceWidth, Widget::referenceHeight});
}

UiRect Letterbox::toWindow(const UiRect& reference) const {
    return UiRect{offsetX + reference.x * factor, offsetY + reference.y * factor,
                  reference.width * factor, reference.height * factor};
}

Letterbox::Point Letterbox::toWindow(Point reference) const {
    return Point{offsetX + reference.x * factor, offsetY + reference.y * factor};
}

Letterbox::Point Letterbox::toReference(Point window) const {
    if (factor <= 0.0f) {
        const float nowhere = -std::numeric_limits<float>::max();
        return Point{nowhere, nowhere};
    }
    return Point{(window.x - offsetX) / factor, (window.y - offsetY) / factor};
}

} // namespace rr
