#include "platform/window/PointerEvents.h"

#include "platform/input/PlayerInput.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/UiHitTest.h"
#include "platform/window/WidgetPainter.h"

#include <SDL.h>
#include <imgui.h>

#include <cfloat>

namespace rr {

namespace {
UiPoint asUi(Letterbox::Point p) {
    return {p.x, p.y};
}
} // namespace

void PointerEvents::handle(Runtime& runtime, PlayerInput& input, const SDL_Event& event,
                           const Letterbox& box, int windowWidth, int windowHeight) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        mouse(runtime, input, event, box);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        finger(runtime, input, event, box, windowWidth, windowHeight);
        break;
    case SDL_MOUSEWHEEL:
        wheel(runtime, input, event, box);
        break;
    default:
        break;
    }
}

void PointerEvents::mouse(Runtime& runtime, PlayerInput& input, const SDL_Event& event,
                          const Letterbox& box) {
    constexpr std::int64_t mouseFinger = PointerInput::mouseFinger;
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return;
        const Letterbox::Point at{static_cast<float>(event.motion.x),
                                  static_cast<float>(event.motion.y)};
        if (!fingerIsPointer)
            pointerAt(at);
        const UiPoint reference = asUi(box.toReference(at));
        if (input.fingerIsDown(mouseFinger))
            input.fingerMove(runtime, mouseFinger, reference);
        else
            input.pointerMove(
                runtime, reference,
                box.scale() > 0.0f ? static_cast<float>(event.motion.xrel) / box.scale() : 0.0f);
        return;
    }
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        return;
    const Letterbox::Point at{static_cast<float>(event.button.x),
                              static_cast<float>(event.button.y)};
    const UiPoint reference = asUi(box.toReference(at));
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (input.fingerIsDown(mouseFinger))
            return;
        fingerIsPointer = false;
        pointerDown(runtime, at, box);
        input.fingerDown(runtime, mouseFinger, reference);
    } else {
        if (!input.fingerIsDown(mouseFinger))
            return;
        if (!fingerIsPointer) {
            pointerAt(at);
            held = false;
        }
        input.fingerUp(runtime, mouseFinger, reference);
    }
}

void PointerEvents::finger(Runtime& runtime, PlayerInput& input, const SDL_Event& event,
                           const Letterbox& box, int windowWidth, int windowHeight) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    // SDL gives finger positions as fractions of the window.
    const Letterbox::Point at{f.x * static_cast<float>(windowWidth),
                              f.y * static_cast<float>(windowHeight)};
    const UiPoint reference = asUi(box.toReference(at));
    // SDL's finger ids are small numbers per touch device; the mouse's id is never one.
    const auto id = static_cast<std::int64_t>(f.fingerId);
    const bool isPointer = fingerIsPointer && pointerFinger == id;
    if (event.type == SDL_FINGERDOWN) {
        if (!fingers.insert(id).second)
            return;
        if (!held) {
            fingerIsPointer = true;
            pointerFinger = id;
            pointerDown(runtime, at, box);
        }
        input.fingerDown(runtime, id, reference);
    } else if (event.type == SDL_FINGERMOTION) {
        if (!fingers.count(id))
            return;
        if (isPointer)
            pointerAt(at);
        input.fingerMove(runtime, id, reference);
    } else {
        if (fingers.erase(id) == 0)
            return;
        if (isPointer) {
            pointerAt(at);
            held = false;
            fingerIsPointer = false;
        }
        input.fingerUp(runtime, id, reference);
    }
}

void PointerEvents::wheel(Runtime& runtime, PlayerInput& input, const SDL_Event& event,
                          const Letterbox& box) {
    if (event.wheel.which == SDL_TOUCH_MOUSEID || !pointerKnown)
        return;
    // Natural scrolling reports the turn the other way round: undo it, the views expect
    // the wheel's own sense.
    const float sense = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    input.wheel(runtime, asUi(box.toReference({pointerX, pointerY})), event.wheel.preciseX * sense,
                event.wheel.preciseY * sense);
}

void PointerEvents::pointerDown(Runtime& runtime, Letterbox::Point window, const Letterbox& box) {
    pointerAt(window);
    held = true;
    pressedThisFrame = true;
    painter.pressedOn(runtime, UiHitTest::controlAt(runtime, asUi(box.toReference(window))));
}

void PointerEvents::pointerAt(Letterbox::Point window) {
    pointerX = window.x;
    pointerY = window.y;
    pointerKnown = true;
}

void PointerEvents::focusLost() {
    fingers.clear();
    fingerIsPointer = false;
    held = false;
}

void PointerEvents::leave(PlayerInput& input) {
    input.pointerLeave();
    if (!held)
        pointerKnown = false;
}

// ImGui's SDL backend asks SDL where the mouse is, which only answers for a window SDL sees
// as focused or hovered (never on the offscreen driver), and knows nothing of fingers. The
// events this window handled are the truth the widgets get, so the text fields get the same.
void PointerEvents::feedImGui() {
    ImGuiIO& io = ImGui::GetIO();
    // ImGui takes -FLT_MAX in both coordinates to mean that there is no mouse.
    io.MousePos = pointerKnown ? ImVec2(pointerX, pointerY) : ImVec2(-FLT_MAX, -FLT_MAX);
    // A press and release between two frames still reaches ImGui as a click.
    io.MouseDown[0] = held || pressedThisFrame;
    // Cleared only after being read: a press already released by now shows as down in this frame
    // and up in the next.
    pressedThisFrame = false;
}

} // namespace rr
