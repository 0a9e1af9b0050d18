#include "platform/window/ProceduralTextures.h"

#include "platform/render/SignAtlas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
constexpr std::array<ProceduralTexture, 6> kinds{
    ProceduralTexture::None,    ProceduralTexture::Checker, ProceduralTexture::Stripes,
    ProceduralTexture::Asphalt, ProceduralTexture::Signs,   ProceduralTexture::Windows};

// A fixed hash, so the asphalt is the same on every start and every machine.
std::uint32_t hash(std::uint32_t x, std::uint32_t y) {
    // Unsigned arithmetic makes overflow wrap in a defined way. The shifts fold high bits into the
    // low ones, which are the bits the callers mask out.
    std::uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Value noise that wraps at `period` cells, so the texture tiles without a seam.
float smoothNoise(float x, float y, int period) {
    // floor rounds down for negative input too, which keeps fx and fy within 0 to 1.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    auto at = [period](int cx, int cy) {
        // % keeps the dividend's sign, hence the second round: with period 8, cell -1 becomes 7
        // and cell 8 becomes 0.
        const auto wx = static_cast<std::uint32_t>(((cx % period) + period) % period);
        const auto wy = static_cast<std::uint32_t>(((cy % period) + period) % period);
        return static_cast<float>(hash(wx, wy) & 0xffffu) / 65535.0f;
    };
    // This easing is flat at 0 and 1, so neighbouring cells meet without a crease; 0.25 becomes
    // 0.15625.
    const float sx = fx * fx * (3 - 2 * fx);
    const float sy = fy * fy * (3 - 2 * fy);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Four cells, two across and two up, each a storey's window in its wall: the glass dark (each
// pane its own shade, as blinds and reflections make them), a thin frame, a pale sill under it.
// The first rows are plain wall, which a roof samples.
std::uint8_t window(int x, int y) {
    constexpr int cell = ProceduralTextures::size / 2;
    const int cx = x % cell, cy = y % cell;
    const auto pane = static_cast<std::uint32_t>((x / cell) + 2 * (y / cell));
    if (cx >= 14 && cx < 50 && cy >= 16 && cy < 50) {
        if (cx < 16 || cx >= 48 || cy < 18 || cy >= 48 || cx == 31 || cx == 32)
            return 150; // frame and mullion
        return static_cast<std::uint8_t>(52 + (hash(pane, 7u) % 40u) + (cy - 18) / 2);
    }
    if (cx >= 12 && cx < 52 && cy >= 50 && cy < 53)
        return 255; // sill
    return 228;
}

std::uint8_t grey(ProceduralTexture texture, int x, int y) {
    constexpr int half = ProceduralTextures::size / 2;
    switch (texture) {
    case ProceduralTexture::Checker:
        return ((x / half) + (y / half)) % 2 == 0 ? 235 : 70;
    case ProceduralTexture::Stripes:
        // Four bands across v, white and dark.
        return (y / (half / 2)) % 2 == 0 ? 240 : 60;
    case ProceduralTexture::Asphalt: {
        const float broad = smoothNoise(x / 16.0f, y / 16.0f, ProceduralTextures::size / 16);
        const float grain =
            static_cast<float>(hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) &
                               0xffu) /
            255.0f;
        const float v = 0.30f + 0.08f * broad + 0.10f * grain + (grain > 0.97f ? 0.25f : 0.0f);
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f);
    }
    case ProceduralTexture::Windows:
        return window(x, y);
    case ProceduralTexture::None:
    case ProceduralTexture::Signs:
        break;
    }
    return 255;
}
bool sharpEdged(ProceduralTexture texture) {
    return texture == ProceduralTexture::Windows;
}
} // namespace

ProceduralTextures::~ProceduralTextures() = default;

std::vector<std::uint8_t> ProceduralTextures::pixels(ProceduralTexture texture) {
    if (texture == ProceduralTexture::None)
        return {255, 255, 255, 255};
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            if (texture == ProceduralTexture::Signs) {
                const std::array<std::uint8_t, 4> c = SignAtlas::texel(x, y, size);
                std::copy(c.begin(), c.end(), p);
                continue;
            }
            const std::uint8_t g = grey(texture, x, y);
            p[0] = p[1] = p[2] = g;
            p[3] = 255;
        }
    return rgba;
}

void ProceduralTextures::upload() {
    release();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::vector<std::uint8_t> rgba = pixels(kinds[i]);
        const int side = kinds[i] == ProceduralTexture::None ? 1 : size;
        glGenTextures(1, &names[i]);
        glBindTexture(GL_TEXTURE_2D, names[i]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // Smooth within a mipmap level but no blend between two: half the texture reads,
        // which software GL feels. A pattern of rectangles on the texel grid reads one texel:
        // its edges stay as sharp up close, and the city's walls of windows cost a third less.
        const bool sharp = sharpEdged(kinds[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        sharp ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sharp ? GL_NEAREST : GL_LINEAR);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void ProceduralTextures::release() {
    for (unsigned& name : names)
        if (name) {
            glDeleteTextures(1, &name);
            name = 0;
        }
}

// Gives 0 before upload() and after release().
unsigned ProceduralTextures::texture(ProceduralTexture texture) const {
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == texture)
            return names[i];
    return names[0];
}

} // namespace rr
