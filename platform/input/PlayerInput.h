#pragma once

#include "platform/input/ControlBindings.h"
#include "platform/input/DeviceDriving.h"
#include "platform/input/FocusPause.h"
#include "platform/input/Gamepads.h"
#include "platform/input/InputRouter.h"
#include "platform/input/KeySteering.h"
#include "platform/ui/Widget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace rr {

class Button;
class Runtime;

// The kinds of device a player uses, for the words and hints the screens show: "Tap" on a touch
// screen, "Click" with a mouse, key names while the keys drive, button names for a pad.
enum class InputDevice { Touch, Mouse, Keyboard, Pad };

// The one way the player's input reaches the game: fingers and the mouse at reference-frame
// points, keys by name, game controller buttons and axes, the window's focus, and once per
// frame the driving the keys and the first pad ask for. The window turns SDL's events into
// these calls and the script driver makes the same calls, so a script plays as a player does.
//
// Fingers work the widgets (InputRouter, each finger on its own) and are the touches the
// scripts read (PointerInput); the mouse is the finger PointerInput::mouseFinger while its
// button is held. Keys and pad buttons do what the ControlBindings say (by default the arrows
// or W A S D drive, Space holds the nitro, Esc presses the screen's way back; the window names
// keys by their place, so other layouts drive the same) and F11 toggles full screen. A pad's
// left stick and triggers always drive. While the bindings listen for a new key, the next key
// or button pressed goes to them and does nothing else. While focus is away nothing drives; a
// key or button pressed in the window means it has focus again.
//
// Everything lands through the runtime's input queue at the start of the next frame; the
// services (PointerInput, Gamepads, FocusPause) are looked up on the runtime at each call, and
// what is missing there is skipped.
class PlayerInput {
  public:
    using Finger = std::int64_t;
    // Stick travel the steering ignores, so a resting stick that reads a little off centre
    // does not steer.
    static constexpr float stickDeadZone = 0.15f;

    void fingerDown(Runtime& runtime, Finger finger, UiPoint at);
    void fingerMove(Runtime& runtime, Finger finger, UiPoint at);
    void fingerUp(Runtime& runtime, Finger finger, UiPoint at);
    // The mouse moved `dx` reference units to `at` with no button held: it hovers there and
    // turns the pointer axis.
    void pointerMove(Runtime& runtime, UiPoint at, float dx);
    // The pointer left the window.
    void pointerLeave() { router.leave(); }
    void wheel(Runtime& runtime, UiPoint at, float notchesX, float notchesY);

    // False for a name that is no key (InputNames::keys), which changes nothing.
    bool keyDown(Runtime& runtime, std::string_view name);
    bool keyUp(Runtime& runtime, std::string_view name);
    // A text field is being typed in: keys are text, not driving, and Esc is the field's.
    void setTyping(bool typing) { textTyping = typing; }
    // What F11 does; the window sets it and may go away before this does.
    void setFullscreenToggle(std::weak_ptr<const std::function<void()>> toggle) {
        fullscreen = std::move(toggle);
    }

    // The bindings the keys and buttons follow; they must outlive this. Without any, the
    // defaults.
    void useBindings(ControlBindings& chosen) { bindings = &chosen; }
    const ControlBindings& currentBindings() const {
        return bindings ? *bindings : ControlBindings::defaults();
    }

    // Through the Gamepads record; false when there is none or no pad of that id.
    bool padButton(Runtime& runtime, std::int32_t pad, GamepadButton button, bool down);
    bool padAxis(Runtime& runtime, std::int32_t pad, GamepadAxis axis, float value);
    // The pad in use was unplugged: the player stepped away.
    void padUnplugged(Runtime& runtime);

    // Focus lost: every finger and key lets go without a click, and the game hears that the
    // player stepped away (FocusPause).
    void focusLost(Runtime& runtime);
    void focusGained() { focused = true; }
    bool hasFocus() const { return focused; }

    // Call once before each frame: the touches reported so far become the frame's, the pad's
    // Start presses the way back, and what the keys and the first pad ask for drives (the
    // arrow keys and the d-pad shaped by KeySteering).
    void beginFrame(Runtime& runtime);

    // The device the player used last, and the pointer (mouse or finger) used last. A desktop
    // game starts with the mouse; a key, a pad, a finger or the mouse takes over as it is used.
    InputDevice lastUsed() const { return lastDevice; }
    InputDevice lastPointer() const { return lastPointing; }
    // The pad that was used last (its id in the Gamepads record); -1 before any.
    std::int32_t lastPad() const { return lastPadId; }

    Button* hovered(const Runtime& runtime) const { return router.hovered(runtime); }
    bool fingerIsDown(Finger finger) const { return router.down(finger); }
    // The device's tilt as its sensor reads it now, -1..1 (nullopt: no sensor, or none
    // reporting); the window sets it before each frame where the platform has one.
    void setDeviceTilt(std::optional<float> turn) { deviceTilt = turn; }
    // What the keys and `pad` ask for now.
    DeviceDriving::Wish wish(const Gamepads::Pad* pad) const;
    static float deadZoned(float stick);

  private:
    void used(InputDevice device);
    void pointed(Finger finger);
    void usedPad(std::int32_t pad);
    bool held(ControlAction action) const;
    void stepAway(Runtime& runtime, FocusPause::Reason reason);

    InputRouter router;
    std::set<std::string, std::less<>> keys;
    bool textTyping = false;
    bool focused = true;
    bool startWasDown = false;
    std::optional<float> deviceTilt;
    InputDevice lastDevice = InputDevice::Mouse;
    InputDevice lastPointing = InputDevice::Mouse;
    std::int32_t lastPadId = -1;
    std::weak_ptr<const std::function<void()>> fullscreen;
    ControlBindings* bindings = nullptr;
    // Shared with the input queue, whose actions may outlive this.
    std::shared_ptr<DeviceDriving> driving = std::make_shared<DeviceDriving>();
    std::shared_ptr<KeySteering> steering = std::make_shared<KeySteering>();
};

} // namespace rr
