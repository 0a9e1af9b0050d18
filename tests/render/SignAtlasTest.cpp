#include "platform/render/SignAtlas.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rr {
namespace {

constexpr int size = 128;
using Rgba = std::array<std::uint8_t, 4>;

// The texel a uv reads at the full size, wrapping v as the texture repeats.
Rgba read(glm::vec2 uv) {
    const int x = static_cast<int>(std::floor(uv.x * size));
    const int y = static_cast<int>(std::floor((uv.y - std::floor(uv.y)) * size));
    return SignAtlas::texel(std::clamp(x, 0, size - 1), y, size);
}

// A mipmap level's texel: the average of a square block of the full picture.
Rgba averaged(glm::vec2 uv, int level) {
    const int block = 1 << level;
    const int bx = static_cast<int>(std::floor(uv.x * size / block)) * block;
    const int by = static_cast<int>(std::floor(uv.y * size / block)) * block;
    std::array<int, 4> sum{};
    for (int y = by; y < by + block; ++y)
        for (int x = bx; x < bx + block; ++x) {
            const Rgba t = SignAtlas::texel(x, y, size);
            for (int k = 0; k < 4; ++k)
                sum[k] += t[k];
        }
    Rgba out{};
    for (int k = 0; k < 4; ++k)
        out[k] = static_cast<std::uint8_t>(sum[k] / (block * block));
    return out;
}

TEST(SignAtlasTest, EachSwatchReadsItsOwnColourEvenInTheSmallerMipmaps) {
    using Swatch = SignAtlas::Swatch;
    const std::vector<Swatch> swatches{Swatch::Reflector, Swatch::Chevron, Swatch::Ink};
    std::vector<Rgba> seen;
    for (Swatch s : swatches) {
        const glm::vec2 uv = SignAtlas::swatch(s);
        const Rgba c = read(uv);
        // A swatch's whole column is its colour: a sign far off, read in a smaller picture of
        // the texture, keeps it.
        for (int level = 1; level <= 4; ++level)
            EXPECT_EQ(averaged(uv, level), c) << static_cast<int>(s) << " level " << level;
        for (const Rgba& other : seen)
            EXPECT_NE(c, other) << static_cast<int>(s);
        seen.push_back(c);
        EXPECT_EQ(c[3], 255);
    }
}

TEST(SignAtlasTest, StripesAndCheckerRepeatAlongVAndStayInTheirColumns) {
    struct Case {
        const char* what;
        glm::vec2 a, b; // read a light and a dark part, a band or a cell apart
    };
    const Case cases[] = {
        {"stripes", SignAtlas::stripes(0.1f), SignAtlas::stripes(0.35f)},
        {"checker across", SignAtlas::checker({0.25f, 0.25f}), SignAtlas::checker({0.75f, 0.25f})},
        {"checker along", SignAtlas::checker({0.25f, 0.25f}), SignAtlas::checker({0.25f, 0.75f})},
    };
    for (const Case& c : cases) {
        const Rgba light = read(c.a), dark = read(c.b);
        EXPECT_GT(light[0], dark[0] + 100) << c.what;
        EXPECT_EQ(read(c.a + glm::vec2(0.0f, 3.0f)), light) << c.what << " repeats along v";
        EXPECT_EQ(read(c.b - glm::vec2(0.0f, 1.0f)), dark) << c.what << " repeats along v";
    }
    // Four bands a unit: the band after the dark one is light again.
    EXPECT_EQ(read(SignAtlas::stripes(0.6f)), read(SignAtlas::stripes(0.1f)));
    EXPECT_EQ(read(SignAtlas::stripes(0.85f)), read(SignAtlas::stripes(0.35f)));
    // The stripes' u sits between their two columns: a smaller mipmap is their own average,
    // never mixed with the swatches beside them.
    const glm::vec2 stripe = SignAtlas::stripes(0.1f);
    const Rgba light = read(stripe);
    EXPECT_EQ(averaged(stripe, 4), light) << "a 16-texel block inside one band";
    // The checker's u never leaves its own two columns, whatever uv a face brings.
    for (float u : {0.0f, 0.5f, 0.999f, 1.0f, 1.5f, -0.25f}) {
        const float x = SignAtlas::checker({u, 0.0f}).x;
        EXPECT_GE(x, 4.0f / SignAtlas::columns) << u;
        EXPECT_LE(x, 6.0f / SignAtlas::columns) << u;
    }
}

} // namespace
} // namespace rr
