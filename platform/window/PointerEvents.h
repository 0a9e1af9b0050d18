#pragma once

#include "platform/window/Letterbox.h"

#include <cstdint>
#include <set>

union SDL_Event;

namespace rr {

class PlayerInput;
class Runtime;
class WidgetPainter;

// The mouse and the fingers on the window, turned into PlayerInput's calls at reference-frame
// points: each finger, and the mouse while its left button is held, is a finger there (working
// the widgets and a touch for the scripts); the mouse without a button hovers and feeds the
// horizontal axis. The mouse events SDL makes up from touches are dropped, since the fingers
// are handled as themselves. The wheel scrolls the view under the pointer. The pointer the
// text fields see (ImGui's) is the mouse, or the first finger down.
class PointerEvents {
  public:
    explicit PointerEvents(WidgetPainter& painter) : painter(painter) {}

    // `box` is where the reference frame sits now; `windowWidth` and `windowHeight` are the
    // window's size in points, which finger positions are fractions of.
    void handle(Runtime& runtime, PlayerInput& input, const SDL_Event& event, const Letterbox& box,
                int windowWidth, int windowHeight);
    // The window lost focus: every finger and the held mouse are gone.
    void focusLost();
    // The pointer left the window: nothing is hovered, and unless held it is nowhere.
    void leave(PlayerInput& input);
    // Hands the pointer to ImGui for the frame about to be built (the text fields read it).
    void feedImGui();

  private:
    void mouse(Runtime& runtime, PlayerInput& input, const SDL_Event& event, const Letterbox& box);
    void finger(Runtime& runtime, PlayerInput& input, const SDL_Event& event, const Letterbox& box,
                int windowWidth, int windowHeight);
    void wheel(Runtime& runtime, PlayerInput& input, const SDL_Event& event, const Letterbox& box);
    // The text fields' pointer went down at `window`: an edit elsewhere ends first.
    void pointerDown(Runtime& runtime, Letterbox::Point window, const Letterbox& box);
    void pointerAt(Letterbox::Point window);

    WidgetPainter& painter;
    // The fingers down now; the first of them is the text fields' pointer when the mouse is up.
    std::set<std::int64_t> fingers;
    std::int64_t pointerFinger = 0;
    bool fingerIsPointer = false;
    // The pointer as the events report it, in window points.
    float pointerX = 0.0f;
    float pointerY = 0.0f;
    bool pointerKnown = false;
    bool held = false;
    bool pressedThisFrame = false;
};

} // namespace rr
