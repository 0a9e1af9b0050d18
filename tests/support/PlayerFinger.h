#pragma once

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiQuery.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rr::test {

// A player's finger in the unit tests: it lands at the middle of the widget it aims at and
// presses whatever the hit test finds there, as the window's mouse and touch do. It never calls
// a covered button: when something else takes the point, that is what it presses.
class PlayerFinger {
  public:
    explicit PlayerFinger(Runtime& runtime) : rt(runtime) {}

    // The button a finger aimed at `name` lands on; null when nothing that reacts is there.
    Button* landsOn(const std::string& name) const {
        const std::vector<Widget*> aimed = UiQuery::activeNamed<Widget>(rt, name);
        if (aimed.size() != 1)
            return nullptr;
        return dynamic_cast<Button*>(UiHitTest::controlAt(rt, UiHitTest::middleOf(*aimed[0])));
    }
    // Down and up at the named widget's middle, one frame for each. True when the named button
    // took the tap.
    bool tap(const std::string& name, float frameSeconds = 1.0f / 60.0f) {
        Button* hit = landsOn(name);
        if (!hit || !hit->pressable())
            return false;
        const bool aimedAt = hit->object().name() == name;
        const Ref<Button> held(hit);
        hit->pointerDown();
        rt.frame(frameSeconds);
        if (Button* b = held.get()) {
            b->pointerUp();
            b->click();
        }
        rt.frame(frameSeconds);
        return aimedAt;
    }
    // A finger put down on the named widget and left there; true when the named button took it.
    bool hold(const std::string& name) {
        Button* hit = landsOn(name);
        if (!hit || !hit->pressable() || !hit->pointerDown())
            return false;
        holding = hit;
        return hit->object().name() == name;
    }
    void lift() {
        if (Button* b = holding.get())
            b->pointerUp();
        holding.reset();
    }

    // What Esc or a pad's Start would press: the topmost shown button that is its screen's way
    // back and that a finger could press; null when there is none.
    Button* backButton() const {
        const std::vector<Widget*> order = UiQuery::drawOrder(rt);
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            auto* button = dynamic_cast<Button*>(*it);
            if (button && button->back && button->pressable() && UiHitTest::reachable(rt, *button))
                return button;
        }
        return nullptr;
    }
    std::string backName() const {
        const Button* b = backButton();
        return b ? b->object().name() : "(none)";
    }

    bool reachable(const std::string& name) const {
        const std::vector<Widget*> found = UiQuery::activeNamed<Widget>(rt, name);
        return std::any_of(found.begin(), found.end(),
                           [this](const Widget* w) { return UiHitTest::reachable(rt, *w); });
    }
    std::string whyNot(const std::string& name) const {
        const std::vector<Widget*> found = UiQuery::activeNamed<Widget>(rt, name);
        return found.empty() ? "no active " + name : UiHitTest::whyUnreachable(rt, *found[0]);
    }

  private:
    Runtime& rt;
    Ref<Button> holding;
};

} // namespace rr::test
