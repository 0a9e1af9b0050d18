/*
 * Keeps panel rectangles above the bottom band using only the reference frame's fixed sizes.
 */
#include "platform/ui/SafeArea.h"

#include <algorithm>

namespace rr {

UiRect SafeArea::panels() {
    return {0.0f, 0.0f, Widget::referenceWidth, Widget::referenceHeight - bottomBand};
}

UiRect SafeArea::keepClear(UiRect rect) {
    const float limit = Widget::referenceHeight - bottomBand;
    // Cut before the move, so limit minus height cannot go below 0.
    rect.height = std::min(rect.height, limit);
    if (rect.y + rect.height > limit)
        rect.y = limit - rect.height;
    return rect;
}

} // namespace rr
