/*
 * Fixes the text format of paint colours in both directions, and the conversion between byte and
 * floating-point colours. The same table runs through the paint script's parser and the hex
 * field's, because a code typed by the player and a code read from the store must be accepted by
 * the same rules. Round trips over all byte values then show that storing a paint loses nothing.
 */
#include "garage/HexColorField.h"
#include "garage/hexColorGetter.h"

#include <gtest/gtest.h>

#include <string>

namespace rr {
namespace {

// One input with the expected answer; for an invalid text the expected colour is all zeros.
struct HexCase {
    std::string text;
    bool valid;
    Color32 color;
};

TEST(PaintHexTest, TextToColour) {
    const Color32 none{0, 0, 0, 0};
    // The "#" is optional and case does not matter. In the forms with 3 and 4 digits each digit is
    // doubled, so "f80" means FF 88 00, which is 255, 136, 0, and the last 8 of "#f808" gives
    // alpha 136. Without alpha digits the alpha is 255.
    const HexCase cases[] = {
        {"#FF8000", true, {255, 128, 0, 255}},
        {"FF8000", true, {255, 128, 0, 255}},
        {"#ff8000", true, {255, 128, 0, 255}},
        {"#f80", true, {255, 136, 0, 255}},
        {"f80", true, {255, 136, 0, 255}},
        {"#f808", true, {255, 136, 0, 136}},
        {"#FF800080", true, {255, 128, 0, 128}},
        {"#00000000", true, {0, 0, 0, 0}},
        {"#aBcDeF", true, {171, 205, 239, 255}},
        // 1, 2, 5 and 7 digits
        {"#1", false, none},
        {"12", false, none},
        {"#12345", false, none},
        {"1234567", false, none},
        {"#1234567", false, none},
        // not hex, or not only hex
        {"#GG8000", false, none},
        {"#FF 800", false, none},
        {"#FF800-", false, none},
        {" #FF8000", false, none},
        {"#FF8000 ", false, none},
        {"##FF8000", false, none},
        {"0xFF8000", false, none},
        {"", false, none},
        {"#", false, none},
        {std::string(9, 'F'), false, none},
        {std::string(100000, 'f'), false, none},
        {"#" + std::string(1000000, 'A'), false, none},
    };
    for (const HexCase& c : cases) {
        // Cut to 20 characters, since one of the inputs is a million characters long.
        SCOPED_TRACE(c.text.substr(0, 20));
        // Starts with a colour no case expects, so a failed parse that left the output untouched
        // would show up.
        Color32 out{1, 2, 3, 4};
        EXPECT_EQ(hexColorGetter::HexToColor(c.text, out), c.valid);
        EXPECT_EQ(out, c.color);
        Color32 field{9, 9, 9, 9};
        EXPECT_EQ(HexColorField::HexToColor(c.text, field), c.valid); // the same rules
        EXPECT_EQ(field, c.color);
    }
}

TEST(PaintHexTest, ColourToText) {
    EXPECT_EQ(hexColorGetter::ColorToHex({255, 128, 0, 255}, false), "#FF8000");
    EXPECT_EQ(hexColorGetter::ColorToHex({255, 128, 0, 255}, true), "#FF8000FF");
    // Without displayAlpha the alpha is left out, whatever it is.
    EXPECT_EQ(hexColorGetter::ColorToHex({10, 11, 12, 128}, false), "#0A0B0C");
    EXPECT_EQ(hexColorGetter::ColorToHex({10, 11, 12, 128}, true), "#0A0B0C80");

    hexColorGetter getter;
    // The overload without a flag takes it from this member.
    getter.displayAlpha = true;
    EXPECT_EQ(getter.ColorToHex({1, 2, 3, 4}), "#01020304");
}

TEST(PaintHexTest, EveryComponentValueSurvivesTheRoundTrip) {
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<std::uint8_t>(v);
        // Green runs against red and blue, and alpha at half speed, so a mix-up with either is
        // noticed. For v = 100 the text is "#649B6432".
        const Color32 original{b, static_cast<std::uint8_t>(255 - v), b,
                               static_cast<std::uint8_t>(v / 2)};
        Color32 back;
        ASSERT_TRUE(hexColorGetter::HexToColor(hexColorGetter::ColorToHex(original, true), back));
        EXPECT_EQ(back, original);
        // And through the 0-to-1 colours of materials and widgets.
        EXPECT_EQ(Color32::from(original.toVec4()), original);
        EXPECT_EQ(Color32::from(original.toUi()), original);
    }
}

TEST(PaintHexTest, FloatColoursAreClampedAndRounded) {
    // 1.5 and -0.2 are clamped to 255 and 0, and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(Color32::from(glm::vec4(1.5f, -0.2f, 0.5f, 1.0f)), (Color32{255, 0, 128, 255}));
    // NaN fails every comparison, so ordinary clamping may let it through; it has to come out as
    // 0.
    EXPECT_EQ(Color32::from(UiColor{std::nanf(""), 0.0f, 0.0f, 1.0f}), (Color32{0, 0, 0, 255}));
}

} // namespace
} // namespace rr
