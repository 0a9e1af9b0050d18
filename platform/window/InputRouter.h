#pragma once

#include "platform/runtime/Ref.h"
#include "platform/window/Letterbox.h"

#include <array>
#include <string_view>

namespace rr {

class Button;
class Runtime;
class ScrollRect;
class Slider;
class Widget;

// Turns the window's mouse and keys into the widget model's calls. The mouse acts as one
// finger: a press on a button holds it, the release lets go and clicks when it ends over the
// same button; a press on a slider drags it; a press in a scroll view drags its content. A
// finger that presses a button inside a scroll view and then moves further than dragThreshold
// is scrolling, not pressing: the button is let go without a click and the content follows.
// Every call reaches the widgets through the runtime's input queue, so it lands at the start
// of the next frame like any other input, and through Ref handles, since a widget may be gone
// by then. Positions are in reference units. Colour pickers take the pointer from ImGui (see
// WidgetPainter); here they only stop it from reaching what lies beneath them.
class InputRouter {
  public:
    // How far (reference units) a finger moves on a button in a scroll view before it scrolls.
    static constexpr float dragThreshold = 10.0f;
    // How far one notch of the wheel moves a scroll view.
    static constexpr float wheelStep = 60.0f;

    // Esc presses the first of these that is showing (the pause or back button of a screen).
    static constexpr std::array<std::string_view, 4> backButtonNames{"Paus", "back", "Back",
                                                                     "backBtn"};

    void press(Runtime& runtime, Letterbox::Point at);
    void move(Runtime& runtime, Letterbox::Point at);
    void release(Runtime& runtime, Letterbox::Point at);
    // The finger left without a release (the window lost focus): let go, click nothing.
    void cancel(Runtime& runtime);
    // The pointer left the window: nothing is hovered any more.
    void leave() { hasPointer = false; }
    void back(Runtime& runtime);
    // The wheel turned `notchesY` away from the player (SDL's y, positive up) and `notchesX`
    // to the right, with the pointer at `at`: the scroll view under it moves. A view that only
    // scrolls sideways takes the up and down turn as well, as the level list wants.
    void wheel(Runtime& runtime, Letterbox::Point at, float notchesX, float notchesY);

    // The button under the pointer, for the hover look; null when there is none.
    Button* hovered(const Runtime& runtime) const;
    // The topmost widget that takes the pointer at `at`, after what covers it: a button,
    // slider or scroll view (also through a picture or panel inside it), a text field or a
    // colour picker, or null when nothing reacts there. Labels let the pointer through; panels
    // stop it; content scrolled out of its view is not there. While the game is suspended only
    // the overlay layer can be reached.
    static Widget* targetAt(const Runtime& runtime, Letterbox::Point at);

  private:
    void dragTo(Runtime& runtime, Letterbox::Point at);
    void startScroll(ScrollRect& view, Letterbox::Point from);
    void scrollTo(Runtime& runtime, Letterbox::Point at);
    void handOverToScroll(Runtime& runtime, Letterbox::Point at);

    Ref<Button> pressed;
    Ref<Slider> dragging;
    Ref<ScrollRect> scrolling;
    // The scroll view around the pressed button, which takes over once the finger moves on.
    Ref<ScrollRect> scrollAround;
    Letterbox::Point pressedAt;
    Letterbox::Point scrollFrom;
    UiPoint contentFrom;
    Letterbox::Point pointer;
    bool hasPointer = false;
};

} // namespace rr
