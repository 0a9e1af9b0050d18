/*
 * Passes SDL mouse, finger and wheel events on to two receivers: the widgets, through router, and
 * the optional PointerInput. Both get positions converted to reference units by the Letterbox. The
 * mouse and the one finger that works the widgets share down, up and moveTo, which record the
 * pointer's window position and held state as they forward it. feedImGui reads that record once
 * per frame, so it belongs after the frame's events.
 */
#include "platform/window/PointerEvents.h"

#include "platform/input/PointerInput.h"
#include "platform/window/WidgetPainter.h"

#include <SDL.h>
#include <imgui.h>

#include <cfloat>

namespace rr {

namespace {
glm::vec2 asVec(Letterbox::Point p) {
    return {p.x, p.y};
}
} // namespace

void PointerEvents::handle(Runtime& runtime, const SDL_Event& event, const Letterbox& box,
                           int windowWidth, int windowHeight, PointerInput* pointer) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        mouse(runtime, event, box, pointer);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        finger(runtime, event, box, windowWidth, windowHeight, pointer);
        break;
    case SDL_MOUSEWHEEL:
        wheel(runtime, event, box);
        break;
    default:
        break;
    }
}

void PointerEvents::mouse(Runtime& runtime, const SDL_Event& event, const Letterbox& box,
                          PointerInput* pointer) {
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return;
        const Letterbox::Point at{static_cast<float>(event.motion.x),
                                  static_cast<float>(event.motion.y)};
        // While a finger works the widgets the mouse must not pull their pointer away; its travel
        // can still reach the axis below.
        if (!widgetFinger)
            moveTo(runtime, at, box);
        if (!pointer)
            return;
        // A held mouse drags its touch; otherwise its relative motion feeds the axis, in reference
        // units: 30 points at scale 1.5 count as 20. The scale test prevents a division by zero in
        // a window without area.
        if (held && !widgetFinger)
            pointer->move(PointerInput::mouseFinger, asVec(box.toReference(at)));
        else if (box.scale() > 0.0f)
            pointer->addAxisMotion(static_cast<float>(event.motion.xrel) / box.scale());
        return;
    }
    // finger() claims the widgets only while held is false, so a finger landing during a mouse
    // press cannot make this test swallow that press's release.
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
        widgetFinger)
        return;
    const Letterbox::Point at{static_cast<float>(event.button.x),
                              static_cast<float>(event.button.y)};
    const glm::vec2 reference = asVec(box.toReference(at));
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        down(runtime, at, box);
        if (pointer)
            pointer->press(PointerInput::mouseFinger, reference);
    } else {
        up(runtime, at, box);
        if (pointer)
            pointer->release(PointerInput::mouseFinger, reference);
    }
}

void PointerEvents::finger(Runtime& runtime, const SDL_Event& event, const Letterbox& box,
                           int windowWidth, int windowHeight, PointerInput* pointer) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    // SDL gives finger positions as fractions of the window.
    const Letterbox::Point at{f.x * static_cast<float>(windowWidth),
                              f.y * static_cast<float>(windowHeight)};
    const glm::vec2 reference = asVec(box.toReference(at));
    const auto id = static_cast<std::int64_t>(f.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        if (pointer)
            pointer->press(id, reference);
        // The first finger to find the widgets free claims them. Later ones are touches for
        // PointerInput only, and do not inherit the widgets when the first lifts, since the claim
        // is made on a finger going down.
        if (!widgetFinger && !held) {
            widgetFinger = id;
            down(runtime, at, box);
        }
    } else if (event.type == SDL_FINGERMOTION) {
        if (pointer)
            pointer->move(id, reference);
        // An empty widgetFinger equals no id, so this also fails while the mouse, or nothing,
        // works the widgets.
        if (widgetFinger == id)
            moveTo(runtime, at, box);
    } else {
        if (pointer)
            pointer->release(id, reference);
        if (widgetFinger == id) {
            up(runtime, at, box);
            widgetFinger.reset();
        }
    }
}

void PointerEvents::wheel(Runtime& runtime, const SDL_Event& event, const Letterbox& box) {
    // A wheel event is aimed with the last recorded pointer position, so without one there is no
    // view to choose.
    if (event.wheel.which == SDL_TOUCH_MOUSEID || !pointerKnown)
        return;
    // Natural scrolling reports the turn the other way round: undo it, the views expect
    // the wheel's own sense.
    const float sense = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    router.wheel(runtime, box.toReference({pointerX, pointerY}), event.wheel.preciseX * sense,
                 event.wheel.preciseY * sense);
}

void PointerEvents::down(Runtime& runtime, Letterbox::Point window, const Letterbox& box) {
    pointerX = window.x;
    pointerY = window.y;
    pointerKnown = true;
    held = true;
    pressedThisFrame = true;
    const Letterbox::Point at = box.toReference(window);
    // The target is looked up before router.press, so the painter gets what lay under the pointer
    // before the press had any effect.
    painter.pressedOn(runtime, InputRouter::targetAt(runtime, at));
    router.press(runtime, at);
}

// pointerKnown stays as it was, so the pointer rests where the button or finger was released.
void PointerEvents::up(Runtime& runtime, Letterbox::Point window, const Letterbox& box) {
    pointerX = window.x;
    pointerY = window.y;
    held = false;
    router.release(runtime, box.toReference(window));
}

void PointerEvents::moveTo(Runtime& runtime, Letterbox::Point window, const Letterbox& box) {
    pointerX = window.x;
    pointerY = window.y;
    pointerKnown = true;
    router.move(runtime, box.toReference(window));
}

void PointerEvents::focusLost(Runtime& runtime, PointerInput* pointer) {
    router.cancel(runtime);
    if (pointer)
        pointer->cancelAll();
    // Freeing widgetFinger and held together lets the next press, by mouse or finger, claim the
    // widgets.
    widgetFinger.reset();
    held = false;
}

void PointerEvents::leave() {
    router.leave();
    // A drag may carry on outside the window, so its position must stay known while the button is
    // held.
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
