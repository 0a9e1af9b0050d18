#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rr {

// The buttons and axes of a standard game controller (the layout SDL maps every pad to).
enum class GamepadButton {
    South, // A on an Xbox pad, cross on a PlayStation one
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// The game controllers plugged in now and what each one's buttons and axes read, for the
// driving controls to map. The window keeps it up to date; headless it stays empty. Sticks
// read -1..1 (right and down positive), triggers 0..1.
class Gamepads {
  public:
    struct Pad {
        std::int32_t id = 0; // stays the same while the pad is plugged in
        std::string name;
        std::array<bool, static_cast<std::size_t>(GamepadButton::Count)> buttons{};
        std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes{};

        bool button(GamepadButton b) const;
        float axis(GamepadAxis a) const;
    };

    const std::vector<Pad>& connected() const { return pads; }
    // The first pad plugged in that is still there; null when there is none.
    const Pad* first() const { return pads.empty() ? nullptr : &pads.front(); }
    const Pad* find(std::int32_t id) const;

    void connect(std::int32_t id, std::string name);
    // False when no pad had that id.
    bool disconnect(std::int32_t id);
    void setButton(std::int32_t id, GamepadButton button, bool down);
    void setAxis(std::int32_t id, GamepadAxis axis, float value);

  private:
    Pad* findPad(std::int32_t id);
    std::vector<Pad> pads;
};

} // namespace rr
