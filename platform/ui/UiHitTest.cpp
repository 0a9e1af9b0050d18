#include "platform/ui/UiHitTest.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiQuery.h"

namespace rr {

namespace {
bool takesPointer(const Widget& widget) {
    return dynamic_cast<const Button*>(&widget) || dynamic_cast<const Slider*>(&widget) ||
           dynamic_cast<const TextField*>(&widget) || dynamic_cast<const ColorPicker*>(&widget) ||
           dynamic_cast<const ScrollRect*>(&widget);
}

// A press on a button's picture or caption panel is a press on the button (whether the
// picture sits on the button's own object or under it); one on a list entry's panel drags the
// list.
Widget* controlFor(Widget& hit) {
    if (takesPointer(hit))
        return &hit;
    for (SceneObject* o = &hit.object(); o; o = o->parent()) {
        if (auto* button = o->get<Button>(); button && button->enabled())
            return button;
        if (auto* slider = o->get<Slider>(); slider && slider->enabled())
            return slider;
        if (auto* view = o->get<ScrollRect>(); view && view->enabled())
            return view;
    }
    return nullptr;
}

bool inside(const SceneObject& object, const SceneObject& root) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o == &root)
            return true;
    return false;
}

// The hole goes through the whole coach mark: its hand and text too.
bool inSpotlight(const Widget& widget, UiPoint at) {
    for (const SceneObject* o = &widget.object(); o; o = o->parent()) {
        const Widget* mark = o->get<Widget>();
        const Widget* hole = mark ? mark->spotlight.get() : nullptr;
        if (hole && hole->isActiveAndEnabled() && hole->screenRect().contains(at.x, at.y))
            return true;
    }
    return false;
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}
} // namespace

Widget* UiHitTest::topmostAt(const Runtime& runtime, UiPoint at) {
    const std::vector<Widget*> order = UiQuery::drawOrder(runtime);
    const bool overlayOnly = runtime.suspended();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Widget& widget = **it;
        if (overlayOnly && &widget.object().scene() != &runtime.overlayLayer())
            continue;
        if (dynamic_cast<const Label*>(&widget) || !widget.screenRect().contains(at.x, at.y) ||
            !ScrollRect::shows(widget, at) || inSpotlight(widget, at))
            continue;
        return &widget;
    }
    return nullptr;
}

Widget* UiHitTest::controlAt(const Runtime& runtime, UiPoint at) {
    Widget* top = topmostAt(runtime, at);
    return top ? controlFor(*top) : nullptr;
}

UiPoint UiHitTest::middleOf(const Widget& widget) {
    const UiRect r = widget.screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

bool UiHitTest::reachable(const Runtime& runtime, const Widget& widget) {
    return whyUnreachable(runtime, widget).empty();
}

std::string UiHitTest::whyUnreachable(const Runtime& runtime, const Widget& widget) {
    if (!widget.isActiveAndEnabled())
        return "inactive";
    if (runtime.suspended() && &widget.object().scene() != &runtime.overlayLayer())
        return "an ad or screen open over the game";
    const UiPoint middle = middleOf(widget);
    const UiRect frame{0.0f, 0.0f, Widget::referenceWidth, Widget::referenceHeight};
    if (!frame.contains(middle.x, middle.y) || !ScrollRect::shows(widget, middle))
        return "off screen";
    const Widget* top = topmostAt(runtime, middle);
    if (top && inside(top->object(), widget.object()))
        return "";
    if (!top)
        return "nothing there to take the pointer";
    // Name what is in the way by its outermost object that still covers the point, so a
    // picture on a panel reads as the panel the player sees.
    const SceneObject* cover = &top->object();
    for (const SceneObject* o = cover->parent(); o; o = o->parent())
        if (const Widget* w = o->get<Widget>(); w && w->screenRect().contains(middle.x, middle.y))
            cover = o;
    return "covered by " + quoted(cover->name());
}

} // namespace rr
