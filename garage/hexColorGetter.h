#pragma once

#include "platform/runtime/Script.h"
#include "platform/ui/Widget.h"
#include "shell/StoreKey.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace rr {

class Material;

// The engine's 32-bit colour: 8-bit red, green, blue and alpha.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    // From and to the 0-to-1 colours of materials and widgets (components clamped, rounded).
    static Color32 from(const glm::vec4& c);
    static Color32 from(const UiColor& c);
    glm::vec4 toVec4() const;
    UiColor toUi() const;
    bool operator==(const Color32&) const = default;
};

// On the painted body of a car shown in the showroom: writes the car's default paint the first
// time the car is seen and puts the stored paint on the body. Holds the conversions between a
// colour and its code ("#RRGGBB", or "#RRGGBBAA" with displayAlpha), which the paint screens
// share.
class hexColorGetter : public Script {
  public:
    static constexpr std::string_view hexRegex = "^#?(?:[0-9a-fA-F]{3,4}){1,2}$";

    bool displayAlpha = false;

    // "#" and two upper-case hex digits per component; alpha only with displayAlpha.
    static std::string ColorToHex(Color32 color, bool displayAlpha);
    // Accepts what hexRegex accepts with 3, 4, 6 or 8 digits ("#" optional, either case):
    // #RGB, #RGBA, #RRGGBB, #RRGGBBAA. Anything else gives false and a colour of all zeros.
    // Written without a regex engine so a long typed text costs nothing.
    static bool HexToColor(std::string_view hex, Color32& color);
    std::string ColorToHex(Color32 color) const { return ColorToHex(color, displayAlpha); }

    // The paint key of a vehicle index: "CarColor3".
    static StoreKey paintKey(int car);

    // Writes the shown car's key with the body's colour if it is missing, then puts the stored
    // paint on the body. Runs once: at creation, or earlier when the picker binding asks for
    // it, so the picker always starts from the stored paint.
    void applyStoredPaint();
    // Seeds all ten paint keys with this body's colour, unless "CarColor0" exists.
    void ColorPrefrenceSetter();
    // Puts each car's stored paint on this body in turn, cars 0 to 9.
    void PermanentColorSetter();

    void onCreate() override;

  private:
    Material* paint() const;
    bool applied = false;
};

} // namespace rr
