#include "platform/render/SignAtlas.h"

#include <cmath>

namespace rr {

namespace {

// Columns, left to right. The stripes, the checker and the ink take two each, so a mipmap level
// that averages two neighbouring columns still shows what it stands for.
enum Column {
    ReflectorColumn = 0,
    ChevronColumn = 1,
    StripesColumn = 2, // and 3
    CheckerColumn = 4, // and 5
    InkColumn = 6,     // and 7
};

using Rgb = std::array<std::uint8_t, 3>;
constexpr Rgb reflector{255, 64, 26};
constexpr Rgb chevron{255, 209, 26};
constexpr Rgb ink{31, 33, 41};
constexpr Rgb stripeLight{240, 187, 12};
constexpr Rgb stripeDark{60, 47, 3};
constexpr Rgb checkerLight{235, 223, 223};
constexpr Rgb checkerDark{70, 66, 66};

float columnMiddle(int column) {
    return (static_cast<float>(column) + 0.5f) / static_cast<float>(SignAtlas::columns);
}

float fraction(float v) {
    return v - std::floor(v);
}

} // namespace

glm::vec2 SignAtlas::swatch(Swatch s) {
    switch (s) {
    case Swatch::Reflector:
        return {columnMiddle(ReflectorColumn), 0.5f};
    case Swatch::Chevron:
        return {columnMiddle(ChevronColumn), 0.5f};
    case Swatch::Ink:
        break;
    }
    return {columnMiddle(InkColumn), 0.5f};
}

glm::vec2 SignAtlas::stripes(float v) {
    // The middle of the two stripe columns: a mipmap's average never reaches a neighbour.
    return {static_cast<float>(StripesColumn + 1) / static_cast<float>(columns), v};
}

glm::vec2 SignAtlas::checker(glm::vec2 uv) {
    const float u = uv.x >= 1.0f ? 1.0f : fraction(uv.x);
    return {(static_cast<float>(CheckerColumn) + 2.0f * u) / static_cast<float>(columns), uv.y};
}

std::array<std::uint8_t, 4> SignAtlas::texel(int x, int y, int size) {
    const int width = size / columns;
    const int column = width > 0 ? x / width : 0;
    Rgb c = ink;
    if (column == ReflectorColumn)
        c = reflector;
    else if (column == ChevronColumn)
        c = chevron;
    else if (column == StripesColumn || column == StripesColumn + 1)
        c = (y / (size / 4)) % 2 == 0 ? stripeLight : stripeDark;
    else if (column == CheckerColumn || column == CheckerColumn + 1)
        c = (column - CheckerColumn + y / (size / 2)) % 2 == 0 ? checkerLight : checkerDark;
    return {c[0], c[1], c[2], 255};
}

} // namespace rr
