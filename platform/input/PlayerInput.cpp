/*
 * Takes finger, mouse, key and controller calls and turns them into widget presses, the touches
 * scripts read and a driving request for each frame. Finger events go both to PointerInput and to
 * the router, while held keys gather in a set of names and pad state stays in Gamepads. Driving
 * waits for beginFrame, which latches the touches, checks the back button and queues the wish
 * built from what is held at that moment. The focus flag gates that wish, and losing focus cancels
 * the fingers and empties the key set.
 */
#include "platform/input/PlayerInput.h"

#include "platform/input/InputNames.h"
#include "platform/input/PointerInput.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
glm::vec2 asVec(UiPoint p) {
    return {p.x, p.y};
}
} // namespace

void PlayerInput::used(InputDevice device) {
    lastDevice = device;
    // Keys and pads leave the pointer kind alone: after a mouse move and then a key, lastUsed() is
    // Keyboard while lastPointer() is still Mouse.
    if (device == InputDevice::Touch || device == InputDevice::Mouse)
        lastPointing = device;
}

void PlayerInput::pointed(Finger finger) {
    used(finger == PointerInput::mouseFinger ? InputDevice::Mouse : InputDevice::Touch);
}

void PlayerInput::usedPad(std::int32_t pad) {
    used(InputDevice::Pad);
    lastPadId = pad;
}

void PlayerInput::fingerDown(Runtime& runtime, Finger finger, UiPoint at) {
    pointed(finger);
    if (auto* touches = runtime.service<PointerInput>())
        touches->press(finger, asVec(at));
    router.press(runtime, finger, at);
}

void PlayerInput::fingerMove(Runtime& runtime, Finger finger, UiPoint at) {
    pointed(finger);
    if (auto* touches = runtime.service<PointerInput>())
        touches->move(finger, asVec(at));
    router.move(runtime, finger, at);
}

// Unlike a press or a move, a lift does not count as using the device, so a key pressed while a
// finger rests stays the last device used when that finger goes up.
void PlayerInput::fingerUp(Runtime& runtime, Finger finger, UiPoint at) {
    if (auto* touches = runtime.service<PointerInput>())
        touches->release(finger, asVec(at));
    router.release(runtime, finger, at);
}

void PlayerInput::pointerMove(Runtime& runtime, UiPoint at, float dx) {
    used(InputDevice::Mouse);
    router.hover(at);
    // A NaN or infinite dx would spoil PointerInput's running sum and with it the axis of the
    // whole frame.
    if (auto* touches = runtime.service<PointerInput>(); touches && std::isfinite(dx))
        touches->addAxisMotion(dx);
}

void PlayerInput::wheel(Runtime& runtime, UiPoint at, float notchesX, float notchesY) {
    used(InputDevice::Mouse);
    InputRouter::wheel(runtime, at, notchesX, notchesY);
}

// The result tells whether the name is a key, not whether it did anything: a repeat or a typed
// letter also returns true.
bool PlayerInput::keyDown(Runtime& runtime, std::string_view name) {
    if (!InputNames::isKey(name))
        return false;
    // Keys only reach a window that has focus.
    focused = true;
    used(InputDevice::Keyboard);
    // A key chosen for a binding does nothing else (F11 is refused there and goes on below).
    if (!textTyping && bindings && bindings->offerKey(name))
        return true;
    // Checked before the typing test, so it works inside a text field too. The lock keeps the
    // toggle alive during its own call.
    if (name == ControlBindings::reservedKey) {
        if (auto toggle = fullscreen.lock(); toggle && *toggle)
            (*toggle)();
        return true;
    }
    // Keys typed into a text field are text; Esc there undoes the edit.
    if (textTyping)
        return true;
    // A key held down sends no second press.
    if (!keys.emplace(name).second)
        return true;
    // Repeats have returned by now, so holding the key goes back once.
    if (currentBindings().keyDoes(name, ControlAction::Back))
        InputRouter::back(runtime);
    return true;
}

bool PlayerInput::keyUp(Runtime&, std::string_view name) {
    if (!InputNames::isKey(name))
        return false;
    // Runs while typing as well, so a key held when the text field opened is still let go.
    if (auto it = keys.find(name); it != keys.end())
        keys.erase(it);
    return true;
}

bool PlayerInput::padButton(Runtime& runtime, std::int32_t pad, GamepadButton button, bool down) {
    Gamepads* pads = runtime.service<Gamepads>();
    if (!pads || !pads->find(pad))
        return false;
    if (down) {
        focused = true;
        usedPad(pad);
        // A button chosen for a binding is not pressed in the game: it never went down there.
        if (bindings && bindings->offerPad(button))
            return true;
    }
    // Releases are never offered to the bindings, so a button that was down before they began
    // listening still comes up.
    pads->setButton(pad, button, down);
    return true;
}

bool PlayerInput::padAxis(Runtime& runtime, std::int32_t pad, GamepadAxis axis, float value) {
    Gamepads* pads = runtime.service<Gamepads>();
    if (!pads || !pads->find(pad))
        return false;
    // A resting stick keeps reporting small readings: only a push past the dead zone is the
    // player using the pad.
    if (std::isfinite(value) && std::abs(value) > stickDeadZone)
        usedPad(pad);
    // Small readings are recorded too; otherwise a stick let go would keep its last push.
    pads->setAxis(pad, axis, value);
    return true;
}

void PlayerInput::padUnplugged(Runtime& runtime) {
    stepAway(runtime, FocusPause::Reason::GamepadRemoved);
}

void PlayerInput::focusLost(Runtime& runtime) {
    router.cancelAll(runtime);
    if (auto* touches = runtime.service<PointerInput>())
        touches->cancelAll();
    // The releases may now go to another window, and a name left here would drive again once focus
    // returns.
    keys.clear();
    focused = false;
    stepAway(runtime, FocusPause::Reason::FocusLost);
}

// Told to the game inside its next frame, as any input is. The service is looked up then, not
// now: the queue belongs to the runtime, which is all the call holds.
void PlayerInput::stepAway(Runtime& runtime, FocusPause::Reason reason) {
    runtime.queueInput([rt = &runtime, reason] {
        if (auto* focus = rt->service<FocusPause>())
            focus->trigger(reason);
    });
}

bool PlayerInput::held(ControlAction action) const {
    for (const std::string& key : currentBindings().of(action).keys)
        if (keys.find(key) != keys.end())
            return true;
    return false;
}

float PlayerInput::deadZoned(float stick) {
    if (!std::isfinite(stick) || std::abs(stick) <= stickDeadZone)
        return 0.0f;
    // Stretches the travel past the dead zone over 0..1, so steering grows from zero instead of
    // jumping to 0.15. A stick at 0.575 gives 0.425 / 0.85 = 0.5, and -0.575 gives -0.5.
    const float beyond = (std::abs(stick) - stickDeadZone) / (1.0f - stickDeadZone);
    return std::copysign(std::min(beyond, 1.0f), stick);
}

DeviceDriving::Wish PlayerInput::wish(const Gamepads::Pad* pad) const {
    DeviceDriving::Wish w;
    if (!focused)
        return w;
    const ControlBindings& bound = currentBindings();
    auto on = [&](ControlAction action) {
        const std::optional<GamepadButton> button = bound.of(action).pad;
        return held(action) || (pad && button && pad->button(*button));
    };
    w.throttle = on(ControlAction::Throttle);
    w.brake = on(ControlAction::Brake);
    w.left = on(ControlAction::SteerLeft);
    w.right = on(ControlAction::SteerRight);
    w.nitro = on(ControlAction::Nitro);
    // Filled in before the pad check, so tilt and keys count with no pad connected.
    w.tilt = deviceTilt;
    if (!pad)
        return w;
    w.throttleAxis = pad->axis(GamepadAxis::RightTrigger);
    w.brakeAxis = pad->axis(GamepadAxis::LeftTrigger);
    w.stick = deadZoned(pad->axis(GamepadAxis::LeftX));
    return w;
}

void PlayerInput::beginFrame(Runtime& runtime) {
    if (auto* touches = runtime.service<PointerInput>())
        touches->latch();
    const Gamepads* pads = runtime.service<Gamepads>();
    // Without focus the pad counts as absent, so its buttons cannot go back either.
    const Gamepads::Pad* pad = pads && focused ? pads->first() : nullptr;
    const std::optional<GamepadButton> backButton = currentBindings().of(ControlAction::Back).pad;
    const bool startDown = pad && backButton && pad->button(*backButton);
    // Acts on the change from up to down: a button held for ten frames goes back once.
    if (startDown && !startWasDown)
        InputRouter::back(runtime);
    startWasDown = startDown;
    // The wish is fixed now, but the frame time is read when the action runs. Here `keys` is the
    // KeySteering, not the set of held names. If this object is gone by then, the locks fail and
    // nothing is applied.
    runtime.queueInput([rt = &runtime, w = wish(pad), devices = std::weak_ptr(driving),
                        keys = std::weak_ptr(steering)] {
        auto d = devices.lock();
        auto k = keys.lock();
        if (!d || !k)
            return;
        const float seconds = rt->clock().unscaledDeltaTime();
        d->apply(*rt, k->shape(*rt, w, seconds), seconds);
    });
}

} // namespace rr
