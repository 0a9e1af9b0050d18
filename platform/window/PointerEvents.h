#pragma once

#include "platform/window/InputRouter.h"
#include "platform/window/Letterbox.h"

#include <cstdint>
#include <optional>

union SDL_Event;

namespace rr {

class PointerInput;
class Runtime;
class WidgetPainter;

// The mouse and the fingers on the window. The first of them to go down works the widgets
// (InputRouter: one finger at a time) and is the pointer the text fields see; every finger,
// and the mouse while its left button is held, is a touch for the scripts (PointerInput), and
// pointer movement feeds the horizontal axis. The mouse events SDL makes up from touches are
// dropped, since the fingers are handled as themselves. The wheel scrolls the view under the
// pointer.
class PointerEvents {
  public:
    explicit PointerEvents(WidgetPainter& painter) : painter(painter) {}

    // `box` is where the reference frame sits now; `windowWidth` and `windowHeight` are the
    // window's size in points, which finger positions are fractions of.
    void handle(Runtime& runtime, const SDL_Event& event, const Letterbox& box, int windowWidth,
                int windowHeight, PointerInput* pointer);
    // The window lost focus: every finger and the held mouse let go without a click.
    void focusLost(Runtime& runtime, PointerInput* pointer);
    // The pointer left the window: nothing is hovered, and unless held it is nowhere.
    void leave();
    // Hands the pointer to ImGui for the frame about to be built (the text fields read it).
    void feedImGui();
    Button* hovered(const Runtime& runtime) const { return router.hovered(runtime); }
    void back(Runtime& runtime) { router.back(runtime); }

  private:
    void mouse(Runtime& runtime, const SDL_Event& event, const Letterbox& box,
               PointerInput* pointer);
    void finger(Runtime& runtime, const SDL_Event& event, const Letterbox& box, int windowWidth,
                int windowHeight, PointerInput* pointer);
    void wheel(Runtime& runtime, const SDL_Event& event, const Letterbox& box);
    void down(Runtime& runtime, Letterbox::Point window, const Letterbox& box);
    void up(Runtime& runtime, Letterbox::Point window, const Letterbox& box);
    void moveTo(Runtime& runtime, Letterbox::Point window, const Letterbox& box);

    WidgetPainter& painter;
    InputRouter router;
    // Which finger works the widgets, when a finger (not the mouse) does.
    std::optional<std::int64_t> widgetFinger;
    // The pointer as the events report it, in window points.
    float pointerX = 0.0f;
    float pointerY = 0.0f;
    bool pointerKnown = false;
    bool held = false;
    bool pressedThisFrame = false;
};

} // namespace rr
