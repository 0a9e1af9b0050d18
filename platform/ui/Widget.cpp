#include "platform/ui/Widget.h"

#include "platform/runtime/SceneObject.h"

namespace rr {

UiRect Widget::screenRect() const {
    UiRect out = rect;
    for (const SceneObject* p = object().parent(); p; p = p->parent()) {
        if (const Widget* parent = p->get<Widget>()) {
            out.x += parent->rect.x;
            out.y += parent->rect.y;
        }
    }
    return out;
}

} // namespace rr
