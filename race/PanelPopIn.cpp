/*
 * Keeps one fraction, done, and derives the panel's height from it and from the rest position read
 * in onCreate, so onCreate has to come before the first placing.
 */
#include "race/PanelPopIn.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Widget.h"

#include <algorithm>

namespace rr {

Widget* PanelPopIn::moved() const {
    if (Widget* chosen = target.get())
        return chosen;
    return object().get<Widget>();
}

void PanelPopIn::onCreate() {
    if (Widget* panel = moved())
        restY = panel->rect.y;
}

void PanelPopIn::onEnable() {
    done = 0.0f;
    place(done);
}

void PanelPopIn::onDisable() {
    done = 1.0f;
    place(done);
}

void PanelPopIn::onFrame() {
    if (done >= 1.0f)
        return;
    // A length of zero or less lands on the first frame and avoids a division by zero.
    const float step = seconds > 0.0f ? runtime().clock().unscaledDeltaTime() / seconds : 1.0f;
    done = std::min(1.0f, done + step);
    place(done);
}

void PanelPopIn::place(float amount) {
    Widget* panel = moved();
    if (!panel)
        return;
    // Ease out: fast at first, slow as it lands.
    const float left = 1.0f - amount;
    // At amount 0.5 the panel is a quarter of height from rest: 180 of 720.
    panel->rect.y = restY - height * left * left;
}

} // namespace rr
