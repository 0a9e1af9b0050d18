#pragma once

#include "garage/hexColorGetter.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"
#include "platform/ui/Widget.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace rr {

class ColorPicker;
class TextField;

// The picker's hex text field: shows the code of the picker's colour and stores it under the
// shown car's paint key at every change; a typed code becomes the picker's colour.
class HexColorField : public Script {
  public:
    static constexpr std::string_view hexRegex = hexColorGetter::hexRegex;
    static constexpr std::string_view wrongFormat =
        "hex value is in the wrong format, valid formats are: #RGB, #RGBA, #RRGGBB and "
        "#RRGGBBAA (# is optional)";

    Ref<rr::ColorPicker> ColorPicker;
    bool displayAlpha = false;
    Ref<TextField> hexInputField;

    std::string ColorToHex(Color32 color) const {
        return hexColorGetter::ColorToHex(color, displayAlpha);
    }
    static bool HexToColor(std::string_view hex, Color32& color) {
        return hexColorGetter::HexToColor(hex, color);
    }

    // Listener of the picker's value-changed event.
    void UpdateHex(const UiColor& newColor);
    // Listener of the field's end of edit.
    void UpdateColor(const std::string& newHex);
    // Moves the field to another picker (a garage with one field for all its pickers).
    void setColorPicker(rr::ColorPicker* picker);

    void onCreate() override;
    void onDestroy() override;

  private:
    void subscribePicker();
    void unsubscribePicker();
    std::size_t pickerListener = 0;
    std::size_t fieldListener = 0;
    Ref<rr::ColorPicker> subscribed;
};

} // namespace rr
