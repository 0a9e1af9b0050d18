#pragma once

#include "platform/input/PlayerInput.h"
#include "platform/runtime/Script.h"

#include <string>
#include <string_view>

namespace rr {

// A line of the game's own that says how to work a control, in the words of the device in
// hand: "Tap Play" on a touch screen, "Click Play" with a mouse, and a key's or pad's own line
// where the keys or a pad work that control themselves. Goes on the label it writes.
class DeviceWords : public Script {
  public:
    struct Lines {
        std::string touch;
        std::string mouse;
        // Empty: the keys or the pad do not work this control, and the line names the
        // pointer used last (a keyboard player still clicks the menus).
        std::string keys;
        std::string pad;
    };
    Lines lines;

    // A line with "{Tap}" or "{tap}" where the pointer's verb goes: "Tap"/"Click", "tap"/"click".
    static Lines pointer(std::string_view line);
    static const std::string& pick(const Lines& lines, InputDevice used, InputDevice pointing);

    void onStart() override { show(); }
    void onFrame() override { show(); }

  private:
    void show();
};

} // namespace rr
