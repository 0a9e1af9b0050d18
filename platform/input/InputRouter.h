#pragma once

#include "platform/runtime/Ref.h"
#include "platform/ui/Widget.h"

#include <cstdint>
#include <map>

namespace rr {

class Button;
class Runtime;
class ScrollRect;
class Slider;

// Turns fingers (the mouse is one of them) into the widget model's calls. Each finger works
// the widgets on its own, so a phone player holds the pedal with one and taps the nitro with
// another: a press on a button holds it, the release lets go and clicks when it ends over the
// same button; a press on a slider drags it; a press in a scroll view drags its content. A
// finger that presses a button inside a scroll view and then moves further than dragThreshold
// is scrolling, not pressing: the button is let go without a click and the content follows. A
// control another finger already works is left to that finger.
//
// Every call reaches the widgets through the runtime's input queue, so it lands at the start
// of the next frame like any other input, and through Ref handles, since a widget may be gone
// by then. Positions are in reference units. Colour pickers take the pointer from ImGui (see
// WidgetPainter); here they only stop it from reaching what lies beneath them.
class InputRouter {
  public:
    using Finger = std::int64_t;

    // How far (reference units) a finger moves on a button in a scroll view before it scrolls.
    static constexpr float dragThreshold = 10.0f;
    // How far one notch of the wheel moves a scroll view.
    static constexpr float wheelStep = 60.0f;

    void press(Runtime& runtime, Finger finger, UiPoint at);
    void move(Runtime& runtime, Finger finger, UiPoint at);
    void release(Runtime& runtime, Finger finger, UiPoint at);
    // Every finger left without a release (the window lost focus): let go, click nothing.
    void cancelAll(Runtime& runtime);
    // The pointer (mouse) is at `at` with no button held: what it hovers.
    void hover(UiPoint at);
    // The pointer left the window: nothing is hovered any more.
    void leave() { hasPointer = false; }
    // Esc or a pad's Start: presses the screen's way back, the topmost button marked `back`
    // that a player could press; nothing when there is none.
    static void back(Runtime& runtime);
    // The wheel turned `notchesY` away from the player (positive up) and `notchesX` to the
    // right, with the pointer at `at`: the scroll view under it moves. A view that only scrolls
    // sideways takes the up and down turn as well, as the level list wants.
    static void wheel(Runtime& runtime, UiPoint at, float notchesX, float notchesY);

    // The button under the pointer, for the hover look; null when there is none.
    Button* hovered(const Runtime& runtime) const;
    bool down(Finger finger) const { return fingers.count(finger) != 0; }

    // What a finger at `x` on the slider sets: its place along the slider, kept to a
    // hundred-thousandth of the range so that a value written with that many decimals can be
    // set exactly, as a stored setting is compared.
    static float sliderValueAt(const Slider& slider, float x);

  private:
    struct Route {
        Ref<Button> pressed;
        Ref<Slider> dragging;
        Ref<ScrollRect> scrolling;
        // The scroll view around the pressed button, which takes over once the finger moves on.
        Ref<ScrollRect> scrollAround;
        UiPoint pressedAt;
        UiPoint scrollFrom;
        UiPoint contentFrom;
    };

    bool takenByAnother(const Widget* widget) const;
    static void dragTo(Runtime& runtime, Route& route, UiPoint at);
    static void startScroll(Route& route, ScrollRect& view, UiPoint from);
    static void scrollTo(Runtime& runtime, Route& route, UiPoint at);
    static void handOverToScroll(Runtime& runtime, Route& route, UiPoint at);
    static void letGo(Runtime& runtime, Route& route);

    std::map<Finger, Route> fingers;
    UiPoint pointer;
    bool hasPointer = false;
};

} // namespace rr
