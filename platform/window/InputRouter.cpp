#include "platform/window/InputRouter.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiQuery.h"

#include <algorithm>

namespace rr {

namespace {
bool takesPointer(const Widget& widget) {
    return dynamic_cast<const Button*>(&widget) || dynamic_cast<const Slider*>(&widget) ||
           dynamic_cast<const TextField*>(&widget);
}

// A press on a button's picture or caption panel is a press on the button.
Widget* controlFor(Widget& hit) {
    if (takesPointer(hit))
        return &hit;
    for (SceneObject* o = hit.object().parent(); o; o = o->parent()) {
        if (auto* button = o->get<Button>(); button && button->enabled())
            return button;
        if (auto* slider = o->get<Slider>(); slider && slider->enabled())
            return slider;
    }
    return nullptr;
}
} // namespace

Widget* InputRouter::targetAt(const Runtime& runtime, Letterbox::Point at) {
    const std::vector<Widget*> order = UiQuery::drawOrder(runtime);
    const bool overlayOnly = runtime.suspended();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Widget& widget = **it;
        if (overlayOnly && &widget.object().scene() != &runtime.overlayLayer())
            continue;
        if (dynamic_cast<const Label*>(&widget) || !widget.screenRect().contains(at.x, at.y))
            continue;
        return controlFor(widget);
    }
    return nullptr;
}

void InputRouter::press(Runtime& runtime, Letterbox::Point at) {
    pointer = at;
    hasPointer = true;
    // One finger: a second press while one is down changes nothing.
    if (pressed || dragging)
        return;
    Widget* target = targetAt(runtime, at);
    if (auto* button = dynamic_cast<Button*>(target); button && button->pressable()) {
        pressed = button;
        runtime.queueInput([ref = Ref<Button>(button)] {
            if (ref)
                ref->pointerDown();
        });
    } else if (auto* slider = dynamic_cast<Slider*>(target)) {
        dragging = slider;
        dragTo(runtime, at);
    }
}

void InputRouter::move(Runtime& runtime, Letterbox::Point at) {
    pointer = at;
    hasPointer = true;
    if (dragging)
        dragTo(runtime, at);
}

void InputRouter::release(Runtime& runtime, Letterbox::Point at) {
    pointer = at;
    if (dragging) {
        dragTo(runtime, at);
        dragging.reset();
    }
    if (!pressed)
        return;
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

void InputRouter::cancel(Runtime& runtime) {
    dragging.reset();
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

Button* InputRouter::hovered(const Runtime& runtime) const {
    if (!hasPointer)
        return nullptr;
    return dynamic_cast<Button*>(targetAt(runtime, pointer));
}

void InputRouter::dragTo(Runtime& runtime, Letterbox::Point at) {
    Slider* slider = dragging.get();
    if (!slider)
        return;
    const UiRect r = slider->screenRect();
    if (!(r.width > 0.0f))
        return;
    const float t = std::clamp((at.x - r.x) / r.width, 0.0f, 1.0f);
    const float value = slider->minValue + t * (slider->maxValue - slider->minValue);
    runtime.queueInput([ref = dragging, value] {
        if (ref && ref->isActiveAndEnabled())
            ref->setValue(value);
    });
}

} // namespace rr
