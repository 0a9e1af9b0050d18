/*
 * Turns scroll requests into a content position and finds the scroll views around a widget. One
 * stored request serves both axes: the scene's setters keep it unclamped, the player's scrolling
 * clamps it, and each read clamps it again to the current sizes. The static functions walk up the
 * object tree instead.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/runtime/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
float clampAxis(float v, float low) {
    return std::clamp(v, low, 0.0f);
}

float normalized(float position, float low) {
    // The test avoids dividing by zero when the content fits; position -150 with low -600 gives
    // 0.25.
    return low < 0.0f ? std::clamp(position / low, 0.0f, 1.0f) : 0.0f;
}
} // namespace

float ScrollRect::minX() const {
    // A view 400 wide over content 1000 wide gives -600; content 300 wide gives 0, which keeps
    // clampAxis's lower bound from passing its upper one.
    return std::min(0.0f, rect.width - contentWidth);
}

float ScrollRect::minY() const {
    return std::min(0.0f, rect.height - contentHeight);
}

UiPoint ScrollRect::contentPosition() const {
    return UiPoint{clampAxis(requested.x, minX()), clampAxis(requested.y, minY())};
}

void ScrollRect::setContentPosition(UiPoint at) {
    if (std::isfinite(at.x))
        requested.x = at.x;
    if (std::isfinite(at.y))
        requested.y = at.y;
}

void ScrollRect::scrollTo(UiPoint at) {
    // Clamped as it lands, so a drag past an edge is not remembered as overshoot.
    if (horizontal && std::isfinite(at.x))
        requested.x = clampAxis(at.x, minX());
    if (vertical && std::isfinite(at.y))
        requested.y = clampAxis(at.y, minY());
}

void ScrollRect::scrollBy(float dx, float dy) {
    // Starts from the clamped position, so an unclamped request beyond the edge does not swallow
    // the first part of a drag.
    const UiPoint now = contentPosition();
    scrollTo(UiPoint{now.x + dx, now.y + dy});
}

float ScrollRect::horizontalNormalizedPosition() const {
    return normalized(contentPosition().x, minX());
}

float ScrollRect::verticalNormalizedPosition() const {
    return normalized(contentPosition().y, minY());
}

void ScrollRect::setHorizontalNormalizedPosition(float t) {
    if (std::isfinite(t))
        setContentPosition(UiPoint{std::clamp(t, 0.0f, 1.0f) * minX(), requested.y});
}

void ScrollRect::setVerticalNormalizedPosition(float t) {
    // The other axis passes on its raw request, because the clamped value would lose a position
    // waiting for content to grow.
    if (std::isfinite(t))
        setContentPosition(UiPoint{requested.x, std::clamp(t, 0.0f, 1.0f) * minY()});
}

std::optional<UiRect> ScrollRect::clipFor(const Widget& widget) {
    std::optional<UiRect> clip;
    // Starts at the parent, so a view is not clipped by itself; disabled views still clip, though
    // enclosing() skips them.
    for (const SceneObject* p = widget.object().parent(); p; p = p->parent()) {
        const ScrollRect* view = p->get<ScrollRect>();
        if (!view)
            continue;
        const UiRect r = view->screenRect();
        clip = clip ? clip->intersect(r) : r;
    }
    return clip;
}

bool ScrollRect::shows(const Widget& widget, UiPoint at) {
    const std::optional<UiRect> clip = clipFor(widget);
    return !clip || clip->contains(at.x, at.y);
}

ScrollRect* ScrollRect::enclosing(const Widget& widget) {
    for (const SceneObject* o = &widget.object(); o; o = o->parent())
        if (ScrollRect* view = o->get<ScrollRect>(); view && view->enabled())
            return view;
    return nullptr;
}

} // namespace rr
