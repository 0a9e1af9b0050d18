/*
 * Keeps one Route for each finger that is down and turns its press, moves and release into queued
 * widget calls. press() hit-tests and fills the route; move() carries on with the drag or scroll
 * it holds, or turns a held button into a scroll; release() drops the route and finishes what it
 * held. Hit tests and route changes happen at once, while the widget calls run later from the
 * queue, so each queued call tests its Ref again before using it.
 */
#include "platform/input/InputRouter.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiQuery.h"

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
float distance(UiPoint a, UiPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

// scrollAround is left out on purpose of the comparison: a view around a pressed button can still
// be scrolled by a second finger.
bool InputRouter::takenByAnother(const Widget* widget) const {
    for (const auto& [id, route] : fingers)
        if (widget == route.pressed.get() || widget == route.dragging.get() ||
            widget == route.scrolling.get())
            return true;
    return false;
}

void InputRouter::press(Runtime& runtime, Finger finger, UiPoint at) {
    hover(at);
    // A finger that is already down (a press reported twice) keeps what it works.
    if (fingers.count(finger))
        return;
    Route route;
    Widget* target = UiHitTest::controlAt(runtime, at);
    if (takenByAnother(target))
        target = nullptr;
    // A button that isn't pressable falls through to the last branch, where it can only start a
    // scroll.
    if (auto* button = dynamic_cast<Button*>(target); button && button->pressable()) {
        route.pressed = button;
        route.pressedAt = at;
        route.scrollAround = ScrollRect::enclosing(*button);
        runtime.queueInput([ref = Ref<Button>(button)] {
            if (ref)
                ref->pointerDown();
        });
    } else if (auto* slider = dynamic_cast<Slider*>(target)) {
        route.dragging = slider;
        // The slider goes to the finger at the press itself, without waiting for a move.
        dragTo(runtime, route, at);
    } else if (target && (dynamic_cast<Button*>(target) || dynamic_cast<ScrollRect*>(target))) {
        // A locked entry of a list still drags the list.
        ScrollRect* view = ScrollRect::enclosing(*target);
        if (view && !takenByAnother(view))
            startScroll(route, *view, at);
    }
    // A finger on nothing is still down: it works nothing until it is lifted.
    fingers.emplace(finger, route);
}

void InputRouter::move(Runtime& runtime, Finger finger, UiPoint at) {
    hover(at);
    auto it = fingers.find(finger);
    if (it == fingers.end())
        return;
    // A button outside a scroll view has no scrollAround, so it stays held however far the finger
    // strays; release() then decides whether it clicks.
    Route& route = it->second;
    if (route.dragging)
        dragTo(runtime, route, at);
    else if (route.scrolling)
        scrollTo(runtime, route, at);
    else if (route.pressed && route.scrollAround && distance(at, route.pressedAt) > dragThreshold)
        handOverToScroll(runtime, route, at);
}

void InputRouter::release(Runtime& runtime, Finger finger, UiPoint at) {
    hover(at);
    auto it = fingers.find(finger);
    if (it == fingers.end())
        return;
    // Copied out first, because erasing the entry destroys the route that the rest of the release
    // still needs.
    Route route = it->second;
    fingers.erase(it);
    if (route.dragging)
        dragTo(runtime, route, at);
    if (route.scrolling)
        scrollTo(runtime, route, at);
    if (!route.pressed)
        return;
    // Tested now, at the lift, since the widgets may have moved by the time the queue runs.
    const bool overSame = UiHitTest::controlAt(runtime, at) == route.pressed.get();
    runtime.queueInput([ref = route.pressed, overSame] {
        if (!ref)
            return;
        ref->pointerUp();
        if (overSame)
            ref->click();
    });
}

// Sliders and scroll views need no call here: they stay where the last queued move puts them.
void InputRouter::cancelAll(Runtime& runtime) {
    for (auto& [id, route] : fingers)
        letGo(runtime, route);
    fingers.clear();
    hasPointer = false;
}

void InputRouter::letGo(Runtime& runtime, Route& route) {
    if (!route.pressed)
        return;
    runtime.queueInput([ref = route.pressed] {
        if (ref)
            ref->pointerUp();
    });
    // With the button forgotten, the finger's later release finds nothing pressed and sends
    // neither a second pointerUp() nor a click. The queued call holds its own copy of the Ref.
    route.pressed.reset();
}

void InputRouter::hover(UiPoint at) {
    pointer = at;
    hasPointer = true;
}

void InputRouter::back(Runtime& runtime) {
    const std::vector<Widget*> order = UiQuery::drawOrder(runtime);
    // Walks the draw order backwards, so the button drawn last, on top, is tried first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* button = dynamic_cast<Button*>(*it);
        if (!button || !button->back || !button->pressable() ||
            !UiHitTest::reachable(runtime, *button))
            continue;
        runtime.queueInput([ref = Ref<Button>(button)] {
            if (ref)
                ref->click();
        });
        return;
    }
}

void InputRouter::wheel(Runtime& runtime, UiPoint at, float notchesX, float notchesY) {
    if (!std::isfinite(notchesX) || !std::isfinite(notchesY))
        return;
    Widget* target = UiHitTest::controlAt(runtime, at);
    ScrollRect* view = target ? ScrollRect::enclosing(*target) : nullptr;
    if (!view)
        return;
    // Turning the wheel towards the player moves down the content, so the content moves up.
    float dx = -notchesX * wheelStep;
    float dy = notchesY * wheelStep;
    // One notch up (notchesY 1, notchesX 0) gives dy 60, which becomes dx 60 here. A sideways turn
    // of its own is kept as it is.
    if (view->horizontal && !view->vertical && dx == 0.0f) {
        dx = dy;
        dy = 0.0f;
    }
    runtime.queueInput([ref = Ref<ScrollRect>(view), dx, dy] {
        if (ref && ref->isActiveAndEnabled())
            ref->scrollBy(dx, dy);
    });
}

Button* InputRouter::hovered(const Runtime& runtime) const {
    if (!hasPointer)
        return nullptr;
    // While a finger scrolls, content slides beneath the pointer, and no button takes the hover
    // look.
    for (const auto& [id, route] : fingers)
        if (route.scrolling)
            return nullptr;
    return dynamic_cast<Button*>(UiHitTest::controlAt(runtime, pointer));
}

float InputRouter::sliderValueAt(const Slider& slider, float x) {
    const UiRect r = slider.screenRect();
    const double low = slider.minValue;
    const double range = static_cast<double>(slider.maxValue) - low;
    // Written as negated comparisons so that NaN fails them too; an empty range would otherwise
    // reach log10(0).
    if (!(r.width > 0.0f) || !(range > 0.0) || !std::isfinite(range) || !std::isfinite(x))
        return slider.minValue;
    const double t = std::clamp((static_cast<double>(x) - r.x) / r.width, 0.0, 1.0);
    const double value = low + t * range;
    // A whole power of ten as the grid, so each grid value is the number nearest its decimal
    // form (an integer divided or multiplied by an exact power of ten).
    const int exponent = static_cast<int>(std::floor(std::log10(range))) - 5;
    // A range of 200 gives exponent 2 - 5 = -3 and scale 1000, so a third of the way from 0,
    // 66.6667, snaps to 66.667. A range of 10,000,000 gives exponent 2, and values snap to whole
    // hundreds.
    const double scale = std::pow(10.0, std::abs(exponent));
    const double snapped =
        exponent < 0 ? std::round(value * scale) / scale : std::round(value / scale) * scale;
    // Rounding to the grid can step just past an end that doesn't lie on it, hence the second
    // clamp.
    return static_cast<float>(std::clamp(snapped, low, low + range));
}

void InputRouter::dragTo(Runtime& runtime, Route& route, UiPoint at) {
    Slider* slider = route.dragging.get();
    if (!slider)
        return;
    const UiRect r = slider->screenRect();
    // Without this, a slider with no width would be set to its minimum, which is what
    // sliderValueAt() returns for one.
    if (!(r.width > 0.0f))
        return;
    const float value = sliderValueAt(*slider, at.x);
    runtime.queueInput([ref = route.dragging, value] {
        if (ref && ref->isActiveAndEnabled())
            ref->setValue(value);
    });
}

void InputRouter::startScroll(Route& route, ScrollRect& view, UiPoint from) {
    route.scrolling = &view;
    route.scrollFrom = from;
    route.contentFrom = view.contentPosition();
}

void InputRouter::scrollTo(Runtime& runtime, Route& route, UiPoint at) {
    // The target is worked out from where the drag began, not from the last move, so steps don't
    // add up errors: content at y 20, grabbed at 300 with the finger now at 350, goes to 70.
    if (!route.scrolling)
        return;
    // The content keeps the spot under the finger where the drag began.
    const UiPoint to{route.contentFrom.x + at.x - route.scrollFrom.x,
                     route.contentFrom.y + at.y - route.scrollFrom.y};
    runtime.queueInput([ref = route.scrolling, to] {
        if (ref && ref->isActiveAndEnabled())
            ref->scrollTo(to);
    });
}

void InputRouter::handOverToScroll(Runtime& runtime, Route& route, UiPoint at) {
    letGo(runtime, route);
    // Starts from the point of the press, so the distance already moved while the button was held
    // counts as scrolling. If the view is gone, the finger works nothing until it lifts.
    if (ScrollRect* view = route.scrollAround.get())
        startScroll(route, *view, route.pressedAt);
    route.scrollAround.reset();
    scrollTo(runtime, route, at);
}

} // namespace rr
