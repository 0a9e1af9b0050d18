#pragma once

#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"
#include "platform/ui/DisplayChoices.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace rr {

class Button;

// The settings' screen rows: full screen on or off, and the text size, one button per size
// with the chosen one lit. They change the runtime's DisplayChoices, which the window applies
// and remembers, and follow them back (F11 turns full screen on and off from anywhere).
class DisplayOptions : public Script {
  public:
    Ref<Button> fullScreenButton;
    std::array<Ref<Button>, DisplayChoices::textPercents.size()> textButtons;

    // "TextSize150": the object name of a text size's button.
    static std::string textButtonName(int percent);

    void ToggleFullScreen();
    void chooseTextSize(int percent);

    void onEnable() override;
    void onFrame() override;

  private:
    DisplayChoices* choices() const;
    void refresh();

    std::optional<std::uint64_t> shown;
};

} // namespace rr
