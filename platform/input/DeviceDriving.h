#pragma once

#include "platform/runtime/Ref.h"
#include "platform/vehicle/VehicleControls.h"

#include <array>
#include <optional>
#include <string_view>

namespace rr {

class Button;
class Runtime;
class Widget;

// Drives with the keyboard and a game controller through the same on-screen controls a finger
// uses: the keys and the controller press the VehicleControls' pads and hold the nitro button
// "NOS", so every device runs the same game code in a race and in free drive alike, whatever
// the scene names its pads. Like a finger, they only reach controls that are shown: while the
// driving controls are hidden or covered (the race intro, a panel) the devices drive nothing
// and let go of whatever they held; under a coach mark only the pad it points at takes them.
//
// The window reads its keys and pads into a Wish before each frame and applies it at the start
// of that frame, through the runtime's input queue.
class DeviceDriving {
  public:
    using Pad = VehicleControls::Pad;

    // What the devices ask for this frame.
    struct Wish {
        bool throttle = false; // keys and d-pad: on or off
        bool brake = false;
        bool left = false;
        bool right = false;
        float throttleAxis = 0.0f; // the controller's triggers, 0..1
        float brakeAxis = 0.0f;
        float stick = 0.0f; // the controller's steering, -1..1 after its dead zone
        bool nitro = false;
        // The device's own tilt, -1..1, where it has a sensor (a phone's browser): it steers in
        // tilt steering while no key or stick does.
        std::optional<float> tilt;
    };

    static constexpr std::string_view nitroName = "NOS";
    // In tilt and wheel steering the left and right keys turn gradually, as a tilted phone
    // does: towards full lock at this rate (per second), and back to the middle faster.
    static constexpr float keyTurnRate = 3.0f;
    static constexpr float keyCentreRate = 5.0f;

    void apply(Runtime& runtime, const Wish& wish, float seconds);
    // Lets go of everything the devices hold (the window lost focus).
    void releaseAll();

    // The widget shows, and a finger at its middle would reach it: nothing drawn over it.
    static bool reachable(const Runtime& runtime, const Widget& widget);
    // The pad's on-screen button could take a finger now (a pad with no button never can).
    static bool padReachable(const Runtime& runtime, const VehicleControls& controls, Pad pad);

  private:
    bool idle(const Wish& wish) const;
    void setPad(VehicleControls& controls, Pad pad, bool down);
    void steerGradually(VehicleControls& controls, const Wish& wish, float seconds, bool tilt);
    void holdNitro(Runtime& runtime, bool hold);
    void letGo(VehicleControls* controls);

    Ref<VehicleControls> driven;
    std::array<bool, 4> pressed{};
    bool analogSet = false;
    float turn = 0.0f; // the gradual steering
    bool turning = false;
    Ref<Button> heldNitro;
};

} // namespace rr
