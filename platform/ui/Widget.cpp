/*
 * Works out rectangle overlaps, and turns a widget's parent-relative rectangle into one in the
 * reference frame by adding up offsets on the way to the root.
 */
#include "platform/ui/Widget.h"

#include "platform/runtime/SceneObject.h"
#include "platform/ui/ScrollRect.h"

#include <algorithm>

namespace rr {

UiRect UiRect::intersect(const UiRect& other) const {
    const float left = std::max(x, other.x);
    const float top = std::max(y, other.y);
    const float right = std::min(x + width, other.x + other.width);
    const float bottom = std::min(y + height, other.y + other.height);
    // Spans 0 to 10 and 20 to 30 give left 20 and right 10; the width of -10 becomes 0.
    return UiRect{left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

UiRect Widget::screenRect() const {
    UiRect out = rect;
    for (const SceneObject* p = object().parent(); p; p = p->parent()) {
        if (const Widget* parent = p->get<Widget>()) {
            out.x += parent->rect.x;
            out.y += parent->rect.y;
        }
        if (const ScrollRect* view = p->get<ScrollRect>()) {
            const UiPoint at = view->contentPosition();
            out.x += at.x;
            out.y += at.y;
        }
    }
    return out;
}

} // namespace rr
