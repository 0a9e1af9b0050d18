#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/vehicle/VehicleInput.h"

#include <array>

namespace rr {

class Button;
class VehicleController;

// The player's driving controls: the on-screen left and right arrows, throttle and brake
// pedals, the on-screen steering wheel, the device's tilt and the nitro button's boost down
// and up. The on-screen buttons, the keyboard and gamepad all press the same pads. Every frame
// the controls write the player's car's input record, unless the autopilot or a script has
// taken it; the package settings pick what steers (tilt, the wheel, or else the arrows).
class VehicleControls : public Component {
  public:
    enum class Pad { Left, Right, Throttle, Brake };

    // The car driven; null: the player's car (the object tagged "Player").
    Ref<VehicleController> car;
    // Held while the nitro button is down. The nitro button clears it on release as well.
    bool pressing = false;

    void press(Pad pad);
    void release(Pad pad);
    bool held(Pad pad) const { return pads[index(pad)]; }
    // Makes an on-screen button hold a pad while it is pressed.
    void bind(Button& button, Pad pad);
    // The on-screen button bound to a pad last, or null: the keys and pads press it only while
    // a finger could.
    Button* button(Pad pad) const { return buttons[index(pad)].get(); }
    // The on-screen wheel's turn and the device's tilt, -1 full left .. 1 full right.
    void setWheel(float turn) { wheel = turn; }
    void setTilt(float turn) { tilt = turn; }
    // A game controller's triggers (0..1) and stick (-1..1): they drive as far as they are
    // pushed, on top of the pads; the stick steers where the arrows would.
    void setAnalog(float throttle, float brake, float steer);
    void boostDown();
    void boostUp();
    // Lets go of everything, as when the controls are hidden.
    void releaseAll();

    // What the controls ask for now.
    VehicleInput read() const;

    void onFrame() override;
    void onDisable() override;

  private:
    static std::size_t index(Pad pad) { return static_cast<std::size_t>(pad); }
    VehicleController* target() const;

    std::array<bool, 4> pads{};
    std::array<Ref<Button>, 4> buttons;
    float wheel = 0.0f;
    float tilt = 0.0f;
    bool boost = false;
    VehicleInput analog;
};

} // namespace rr
