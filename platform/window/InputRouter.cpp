/*
 * Keeps the state of one pointer gesture and turns its events into queued widget calls. A press
 * picks the gesture by the widget it hits, and from then on at most one of the pressed, dragging
 * and scrolling handles is live. Moves feed that gesture, and a pressed button can give way to
 * scrolling, never the reverse. Release or cancel ends it. Hit tests and target values are worked
 * out when the event arrives; only the widget calls wait in the queue.
 */
#include "platform/window/InputRouter.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiQuery.h"

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
float distance(Letterbox::Point a, Letterbox::Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

Widget* InputRouter::targetAt(const Runtime& runtime, Letterbox::Point at) {
    return UiHitTest::controlAt(runtime, UiPoint{at.x, at.y});
}

void InputRouter::press(Runtime& runtime, Letterbox::Point at) {
    pointer = at;
    hasPointer = true;
    // One finger: a second press while one is down changes nothing.
    if (pressed || dragging || scrolling)
        return;
    Widget* target = targetAt(runtime, at);
    if (auto* button = dynamic_cast<Button*>(target); button && button->pressable()) {
        pressed = button;
        pressedAt = at;
        // Replaced on each button press, so it is null for a button outside any scroll view and
        // move() then never hands over.
        scrollAround = ScrollRect::enclosing(*button);
        runtime.queueInput([ref = Ref<Button>(button)] {
            if (ref)
                ref->pointerDown();
        });
    } else if (auto* slider = dynamic_cast<Slider*>(target)) {
        dragging = slider;
        // The slider takes the value under the finger at once, without waiting for a move.
        dragTo(runtime, at);
    } else if (target && (dynamic_cast<Button*>(target) || dynamic_cast<ScrollRect*>(target))) {
        // A locked entry of a list still drags the list.
        if (ScrollRect* view = ScrollRect::enclosing(*target))
            startScroll(*view, at);
    }
}

void InputRouter::move(Runtime& runtime, Letterbox::Point at) {
    pointer = at;
    hasPointer = true;
    if (dragging)
        dragTo(runtime, at);
    else if (scrolling)
        scrollTo(runtime, at);
    else if (pressed && scrollAround && distance(at, pressedAt) > dragThreshold)
        handOverToScroll(runtime, at);
}

void InputRouter::release(Runtime& runtime, Letterbox::Point at) {
    pointer = at;
    if (dragging) {
        // The last position must be applied before the handle is reset, since dragTo() reads the
        // slider from it.
        dragTo(runtime, at);
        dragging.reset();
    }
    if (scrolling) {
        scrollTo(runtime, at);
        scrolling.reset();
    }
    scrollAround.reset();
    if (!pressed)
        return;
    // Decided now, against the layout the player saw, not when the queued call runs.
    const bool overSame = targetAt(runtime, at) == pressed.get();
    runtime.queueInput([ref = pressed, overSame] {
        if (!ref)
            return;
        ref->pointerUp();
        if (overSame)
            ref->click();
    });
    pressed.reset();
}

// Unlike release(), no final position is applied: a slider or view keeps what the last move
// queued.
void InputRouter::cancel(Runtime& runtime) {
    dragging.reset();
    scrolling.reset();
    scrollAround.reset();
    hasPointer = false;
    if (!pressed)
        return;
    runtime.queueInput([ref = pressed] {
        if (ref)
            ref->pointerUp();
    });
    pressed.reset();
}

void InputRouter::back(Runtime& runtime) {
    // The order of the names is their priority; the first with a pressable button gets a bare
    // click, and the rest are not tried.
    for (std::string_view name : backButtonNames) {
        const std::vector<Button*> found = UiQuery::pressableButtons(runtime, name);
        if (found.empty())
            continue;
        runtime.queueInput([ref = Ref<Button>(found.front())] {
            if (ref)
                ref->click();
        });
        return;
    }
}

void InputRouter::wheel(Runtime& runtime, Letterbox::Point at, float notchesX, float notchesY) {
    if (!std::isfinite(notchesX) || !std::isfinite(notchesY))
        return;
    Widget* target = targetAt(runtime, at);
    ScrollRect* view = target ? ScrollRect::enclosing(*target) : nullptr;
    if (!view)
        return;
    // Turning the wheel towards the player moves down the content, so the content moves up.
    float dx = -notchesX * wheelStep;
    float dy = notchesY * wheelStep;
    // One notch towards the player gives notchesY -1 and dy -60; here that becomes dx -60, dy 0. A
    // real sideways turn keeps its own dx.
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
    if (!hasPointer || scrolling)
        return nullptr;
    return dynamic_cast<Button*>(targetAt(runtime, pointer));
}

void InputRouter::dragTo(Runtime& runtime, Letterbox::Point at) {
    Slider* slider = dragging.get();
    if (!slider)
        return;
    const UiRect r = slider->screenRect();
    // Written as a negation so that a NaN width is turned away along with zero, before the
    // division.
    if (!(r.width > 0.0f))
        return;
    // With the slider at x 100, 200 wide, and range 0 to 10, a finger at 150 gives t 0.25 and
    // value 2.5; past either end it stays at the limit.
    const float t = std::clamp((at.x - r.x) / r.width, 0.0f, 1.0f);
    const float value = slider->minValue + t * (slider->maxValue - slider->minValue);
    runtime.queueInput([ref = dragging, value] {
        if (ref && ref->isActiveAndEnabled())
            ref->setValue(value);
    });
}

void InputRouter::startScroll(ScrollRect& view, Letterbox::Point from) {
    scrolling = &view;
    scrollFrom = from;
    contentFrom = view.contentPosition();
}

void InputRouter::scrollTo(Runtime& runtime, Letterbox::Point at) {
    if (!scrolling)
        return;
    // The content keeps the spot under the finger where the drag began.
    const UiPoint to{contentFrom.x + at.x - scrollFrom.x, contentFrom.y + at.y - scrollFrom.y};
    // The target is absolute, measured from the start of the drag, so several moves queued in one
    // frame don't add up.
    runtime.queueInput([ref = scrolling, to] {
        if (ref && ref->isActiveAndEnabled())
            ref->scrollTo(to);
    });
}

void InputRouter::handOverToScroll(Runtime& runtime, Letterbox::Point at) {
    runtime.queueInput([ref = pressed] {
        if (ref)
            ref->pointerUp();
    });
    pressed.reset();
    // Starts from the press point, so the distance already moved counts: after 12 units the
    // content shifts by 12. The caller must have checked that scrollAround is set.
    startScroll(*scrollAround, pressedAt);
    scrollAround.reset();
    scrollTo(runtime, at);
}

} // namespace rr
