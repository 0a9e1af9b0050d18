#pragma once

#include "platform/input/DeviceDriving.h"
#include "platform/input/Gamepads.h"

#include <array>

union SDL_Event;

namespace rr {

// The keyboard and the first game controller read as driving: arrows or WASD (by key
// position, so other layouts drive the same), Space for nitro; a controller's right trigger
// for throttle, left trigger for brake, left stick (or d-pad) to steer, A for nitro and Start
// for the pause button.
class DrivingKeys {
  public:
    // Stick travel the controller's steering ignores, so a resting stick that reads a little
    // off centre does not steer.
    static constexpr float stickDeadZone = 0.15f;

    // A key going down or up; true when it is a driving key.
    bool handle(const SDL_Event& event);
    // Every key is up (the window lost focus).
    void clear() { held.fill(false); }
    // What the keys and the pad ask for now.
    DeviceDriving::Wish wish(const Gamepads::Pad* pad) const;
    // The pad's Start went down since the last call.
    bool startPressed(const Gamepads::Pad* pad);

    static float deadZoned(float stick);

  private:
    enum Key { Throttle, Brake, Left, Right, Nitro, KeyCount };
    std::array<bool, KeyCount> held{};
    bool startWasDown = false;
};

} // namespace rr
