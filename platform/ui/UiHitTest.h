#pragma once

#include "platform/ui/Widget.h"

#include <string>

namespace rr {

class Runtime;

// Where a finger lands: the one hit test the window's mouse and fingers, the keys and pads and
// the script driver all go through. Points are in the reference frame. Labels let the pointer
// through; a coach mark lets it through its spotlight; content scrolled out of its view is not
// there; while the game is suspended (an ad is open) only the overlay layer can be reached.
class UiHitTest {
  public:
    // The topmost widget that catches the pointer at `at`, whether or not it reacts to it (a
    // panel catches it and does nothing); null when nothing is there.
    static Widget* topmostAt(const Runtime& runtime, UiPoint at);
    // The control that reacts at `at`: a button, slider or scroll view (also through a picture
    // or panel inside it), a text field or a colour picker; null when what catches the pointer
    // there does not react.
    static Widget* controlAt(const Runtime& runtime, UiPoint at);
    // The widget shows, and a finger at its middle would reach it: nothing drawn over it.
    static bool reachable(const Runtime& runtime, const Widget& widget);
    // Why a finger at the widget's middle does not reach it ("covered by \"Tutstates\"",
    // "off screen", "inactive"); empty when it does.
    static std::string whyUnreachable(const Runtime& runtime, const Widget& widget);
    static UiPoint middleOf(const Widget& widget);
};

} // namespace rr
