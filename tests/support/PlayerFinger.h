#pragma once

#include "platform/input/PlayerInput.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiQuery.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace rr::test {

// A player in the unit tests, on the window's own input path (PlayerInput): a finger lands at
// the middle of the widget it aims at and works whatever the hit test finds there, keys and pads
// are routed as the window routes SDL's, and leaving the window is the window's focus loss. It
// never calls a covered button: when something else takes the point, that is what it presses.
class PlayerFinger {
  public:
    static constexpr float frameSeconds = 1.0f / 60.0f;

    explicit PlayerFinger(Runtime& runtime) : rt(runtime) {}

    // One frame as the window runs it: the input first, then the game.
    void frames(int count = 1, float seconds = frameSeconds) {
        for (int i = 0; i < count; ++i) {
            input.beginFrame(rt);
            rt.frame(seconds);
        }
    }

    // The button a finger aimed at `name` lands on; null when nothing that reacts is there.
    Button* landsOn(const std::string& name) const {
        const std::vector<Widget*> aimed = UiQuery::activeNamed<Widget>(rt, name);
        if (aimed.size() != 1)
            return nullptr;
        return dynamic_cast<Button*>(UiHitTest::controlAt(rt, UiHitTest::middleOf(*aimed[0])));
    }
    // A finger down and up at the named widget's middle, one frame for each. True when the
    // named button took the tap.
    bool tap(const std::string& name, float seconds = frameSeconds) {
        const Button* hit = landsOn(name);
        const bool aimedAt = hit && hit->pressable() && hit->object().name() == name;
        const std::vector<Widget*> aimed = UiQuery::activeNamed<Widget>(rt, name);
        if (aimed.size() != 1)
            return false;
        const UiPoint at = UiHitTest::middleOf(*aimed[0]);
        input.fingerDown(rt, tapFinger, at);
        frames(1, seconds);
        input.fingerUp(rt, tapFinger, at);
        frames(1, seconds);
        return aimedAt;
    }
    // A finger put down on the named widget and left there (it lands with the next frame);
    // true when the named button is what it holds.
    bool hold(const std::string& name) {
        const Button* hit = landsOn(name);
        const std::vector<Widget*> aimed = UiQuery::activeNamed<Widget>(rt, name);
        if (aimed.size() != 1)
            return false;
        held = UiHitTest::middleOf(*aimed[0]);
        input.fingerDown(rt, holdFinger, held);
        return hit && hit->pressable() && hit->object().name() == name;
    }
    void lift() { input.fingerUp(rt, holdFinger, held); }

    // Keys by their SDL names ("Up", "Space", "Escape"), as the window reports them.
    void key(std::string_view name, bool down) {
        if (down)
            input.keyDown(rt, name);
        else
            input.keyUp(rt, name);
    }
    // Esc pressed and let go, then a frame: it presses the screen's way back, if any.
    void escape() {
        key("Escape", true);
        key("Escape", false);
        frames(1);
    }
    // The window loses focus and gets it back, then a frame.
    void stepAway() {
        input.focusLost(rt);
        input.focusGained();
        frames(1);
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

    PlayerInput input;

  private:
    static constexpr PlayerInput::Finger tapFinger = 1;
    static constexpr PlayerInput::Finger holdFinger = 2;
    Runtime& rt;
    UiPoint held;
};

} // namespace rr::test
