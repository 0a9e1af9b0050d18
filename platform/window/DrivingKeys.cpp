/*
 * Folds keyboard and controller into one driving wish. Key events set flags in `held`, which last
 * until the key's release or a clear; wish joins them with the pad's buttons, so either device can
 * ask for an action. The pad's triggers go through unchanged, while its stick passes the dead zone
 * first.
 */
#include "platform/window/DrivingKeys.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace rr {

bool DrivingKeys::handle(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
        return false;
    const bool down = event.type == SDL_KEYDOWN;
    switch (event.key.keysym.scancode) {
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_W:
        held[Throttle] = down;
        return true;
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_S:
        held[Brake] = down;
        return true;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_A:
        held[Left] = down;
        return true;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_D:
        held[Right] = down;
        return true;
    case SDL_SCANCODE_SPACE:
        held[Nitro] = down;
        return true;
    default:
        return false;
    }
}

float DrivingKeys::deadZoned(float stick) {
    if (!std::isfinite(stick) || std::abs(stick) <= stickDeadZone)
        return 0.0f;
    // Rescaling lets steering grow from 0 at the dead zone's edge instead of jumping to 0.15: a
    // stick at -0.575 gives (0.575 - 0.15) / 0.85 = 0.5, and copysign makes it -0.5.
    const float beyond = (std::abs(stick) - stickDeadZone) / (1.0f - stickDeadZone);
    return std::copysign(std::min(beyond, 1.0f), stick);
}

DeviceDriving::Wish DrivingKeys::wish(const Gamepads::Pad* pad) const {
    DeviceDriving::Wish w;
    w.throttle = held[Throttle];
    w.brake = held[Brake];
    w.left = held[Left];
    w.right = held[Right];
    w.nitro = held[Nitro];
    if (!pad)
        return w;
    w.throttle = w.throttle || pad->button(GamepadButton::DpadUp);
    w.brake = w.brake || pad->button(GamepadButton::DpadDown);
    w.left = w.left || pad->button(GamepadButton::DpadLeft);
    w.right = w.right || pad->button(GamepadButton::DpadRight);
    w.nitro = w.nitro || pad->button(GamepadButton::South);
    w.throttleAxis = pad->axis(GamepadAxis::RightTrigger);
    w.brakeAxis = pad->axis(GamepadAxis::LeftTrigger);
    w.stick = deadZoned(pad->axis(GamepadAxis::LeftX));
    return w;
}

// Each call replaces the remembered state, so a second call in the same frame no longer sees the
// press. A null pad counts as Start being up.
bool DrivingKeys::startPressed(const Gamepads::Pad* pad) {
    const bool down = pad && pad->button(GamepadButton::Start);
    const bool pressed = down && !startWasDown;
    startWasDown = down;
    return pressed;
}

} // namespace rr
