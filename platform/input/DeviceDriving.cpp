#include "platform/input/DeviceDriving.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiQuery.h"
#include "platform/vehicle/VehicleSettings.h"

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
std::size_t padIndex(VehicleControls::Pad pad) {
    // Used as an index into `pressed`, so the pad values have to stay within its four entries.
    return static_cast<std::size_t>(pad);
}

VehicleControls* activeControls(const Runtime& runtime) {
    for (VehicleControls* c : runtime.findObjectsOfType<VehicleControls>())
        if (c->isActiveAndEnabled())
            return c;
    return nullptr;
}

// Stops at the target instead of overshooting: from 0.9 towards 1 by 0.3 gives 1. The step must
// not be negative.
float towards(float from, float to, float step) {
    return from < to ? std::min(from + step, to) : std::max(from - step, to);
}
} // namespace

bool DeviceDriving::reachable(const Runtime& runtime, const Widget& widget) {
    return UiHitTest::reachable(runtime, widget);
}

bool DeviceDriving::padReachable(const Runtime& runtime, const VehicleControls& controls, Pad pad) {
    const Button* button = controls.button(pad);
    return button && button->pressable() && reachable(runtime, *button);
}

void DeviceDriving::apply(Runtime& runtime, const Wish& wish, float seconds) {
    VehicleControls* controls = activeControls(runtime);
    if (controls != driven.get()) {
        letGo(driven.get());
        driven = controls;
    }
    // Nothing asked and nothing held (every frame of touch play, and of the game headless): no
    // pad, axis, wheel or nitro button would change whatever the hit test found, so it is not
    // asked.
    if (idle(wish))
        return;
    std::array<bool, 4> open{};
    for (Pad pad : {Pad::Left, Pad::Right, Pad::Throttle, Pad::Brake})
        open[padIndex(pad)] = controls && padReachable(runtime, *controls, pad);
    // The nitro button is a control of its own: a coach mark may point at it alone.
    holdNitro(runtime, wish.nitro);
    if (std::none_of(open.begin(), open.end(), [](bool o) { return o; })) {
        letGo(controls);
        return;
    }
    auto reach = [&open](Pad pad) { return open[padIndex(pad)]; };
    const VehicleSettings& settings = VehicleSettings::of(runtime);
    const bool arrows = !settings.steerByTilt && !settings.steerByWheel;
    // A key for a pad that is covered (a coach mark points elsewhere) presses nothing, as a
    // finger there would land on the mark.
    setPad(*controls, Pad::Throttle, wish.throttle && reach(Pad::Throttle));
    setPad(*controls, Pad::Brake, wish.brake && reach(Pad::Brake));
    setPad(*controls, Pad::Left, arrows && wish.left && !wish.right && reach(Pad::Left));
    setPad(*controls, Pad::Right, arrows && wish.right && !wish.left && reach(Pad::Right));
    const float throttleAxis = reach(Pad::Throttle) ? wish.throttleAxis : 0.0f;
    const float brakeAxis = reach(Pad::Brake) ? wish.brakeAxis : 0.0f;
    const float stick = arrows && (reach(Pad::Left) || reach(Pad::Right)) ? wish.stick : 0.0f;
    if (throttleAxis > 0.0f || brakeAxis > 0.0f || stick != 0.0f || analogSet) {
        controls->setAnalog(throttleAxis, brakeAxis, stick);
        analogSet = throttleAxis > 0.0f || brakeAxis > 0.0f || stick != 0.0f;
    }
    if (!arrows)
        steerGradually(*controls, wish, seconds, settings.steerByTilt);
}

bool DeviceDriving::idle(const Wish& wish) const {
    const bool asked = wish.throttle || wish.brake || wish.left || wish.right ||
                       wish.throttleAxis > 0.0f || wish.brakeAxis > 0.0f || wish.stick != 0.0f ||
                       wish.nitro || wish.tilt.has_value();
    const bool holding = std::any_of(pressed.begin(), pressed.end(), [](bool p) { return p; }) ||
                         analogSet || turn != 0.0f || turning || heldNitro.get();
    return !asked && !holding;
}

// A pad a finger already holds is the finger's: the key neither presses it again nor lets it
// go. A key held on, once the finger is gone, takes it over.
void DeviceDriving::setPad(VehicleControls& controls, Pad pad, bool down) {
    // True when the press came from a device; this is what tells its presses from a finger's.
    bool& mine = pressed[padIndex(pad)];
    if (down && !controls.held(pad)) {
        controls.press(pad);
        mine = true;
    } else if (!down && mine) {
        // The pad may have been released by something else meanwhile, so it is checked before
        // letting go.
        if (controls.held(pad))
            controls.release(pad);
        mine = false;
    }
}

// Tilt and wheel steering: the keys turn gradually, a stick turns as far as it is pushed. The
// value is written only while a device steers (and once more at the middle), so the touch
// wheel and the device's own tilt keep theirs otherwise.
void DeviceDriving::steerGradually(VehicleControls& controls, const Wish& wish, float seconds,
                                   bool tilt) {
    const float keys = (wish.right ? 1.0f : 0.0f) - (wish.left ? 1.0f : 0.0f);
    const bool keyHeld = wish.left || wish.right;
    if (keyHeld) {
        const bool centring = std::abs(keys) < std::abs(turn) || keys * turn < 0.0f;
        turn = towards(turn, keys, (centring ? keyCentreRate : keyTurnRate) * seconds);
    } else if (wish.stick != 0.0f) {
        turn = std::clamp(wish.stick, -1.0f, 1.0f);
    } else if (tilt && wish.tilt) {
        // A sensor that reads nothing sensible holds the middle rather than a full lock.
        turn = std::isfinite(*wish.tilt) ? std::clamp(*wish.tilt, -1.0f, 1.0f) : 0.0f;
    } else {
        turn = towards(turn, 0.0f, keyCentreRate * seconds);
    }
    if (turn == 0.0f && !turning)
        return;
    turning = turn != 0.0f;
    if (tilt)
        controls.setTilt(turn);
    else
        controls.setWheel(turn);
}

void DeviceDriving::holdNitro(Runtime& runtime, bool hold) {
    Button* held = heldNitro.get();
    // A button that went away or got covered is let go, as a finger slides off it.
    if (held && (!hold || !reachable(runtime, *held))) {
        // Returns after the release, so another button is looked for on the next call at the
        // earliest.
        held->pointerUp();
        heldNitro.reset();
        return;
    }
    if (!hold || held)
        return;
    // Takes the first reachable button that accepts the press; one that refuses is passed over and
    // not remembered.
    for (Button* button : UiQuery::pressableButtons(runtime, nitroName))
        if (reachable(runtime, *button) && button->pointerDown()) {
            heldNitro = button;
            return;
        }
}

// Accepts null, in which case there is nothing to release but the remembered state is still
// cleared, so the next controls start with nothing held.
void DeviceDriving::letGo(VehicleControls* controls) {
    if (controls) {
        // Relies on the marks in `pressed`, so it must run before they are cleared below. Pads
        // held by a finger alone are left as they are.
        for (Pad pad : {Pad::Left, Pad::Right, Pad::Throttle, Pad::Brake})
            setPad(*controls, pad, false);
        if (analogSet)
            controls->setAnalog(0.0f, 0.0f, 0.0f);
        // Both are centred because the steering setting may have changed since the last write.
        if (turning) {
            controls->setTilt(0.0f);
            controls->setWheel(0.0f);
        }
    }
    pressed.fill(false);
    analogSet = false;
    turn = 0.0f;
    turning = false;
}

// Leaves `driven` set, so the next apply() resumes with the same controls and presses again
// whatever is still wished for.
void DeviceDriving::releaseAll() {
    letGo(driven.get());
    if (Button* held = heldNitro.get())
        held->pointerUp();
    heldNitro.reset();
}

} // namespace rr
