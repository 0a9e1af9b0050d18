#pragma once

#include "platform/runtime/Ref.h"
#include "platform/window/Letterbox.h"

#include <array>
#include <string_view>

namespace rr {

class Button;
class Runtime;
class Slider;
class Widget;

// Turns the window's mouse and keys into the widget model's calls. The mouse acts as one
// finger: a press on a button holds it, the release lets go and clicks when it ends over the
// same button; a press on a slider drags it. Every call reaches the widgets through the
// runtime's input queue, so it lands at the start of the next frame like any other input, and
// through Ref handles, since a widget may be gone by then. Positions are in reference units.
class InputRouter {
  public:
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

    // The button under the pointer, for the hover look; null when there is none.
    Button* hovered(const Runtime& runtime) const;
    // The topmost widget that takes the pointer at `at`, after what covers it: a button or
    // slider (also through a picture or panel inside it), a text field, or null when nothing
    // reacts there. Labels let the pointer through; panels stop it. While the game is suspended
    // only the overlay layer can be reached.
    static Widget* targetAt(const Runtime& runtime, Letterbox::Point at);

  private:
    void dragTo(Runtime& runtime, Letterbox::Point at);

    Ref<Button> pressed;
    Ref<Slider> dragging;
    Letterbox::Point pointer;
    bool hasPointer = false;
};

} // namespace rr
