#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>

namespace rr {

// The colours of a track's signs and barriers side by side in one texture (ProceduralTexture::
// Signs): plain swatches, hazard stripes and a checker, each in its own columns. Whatever of
// them a stretch of road carries draws with one material, a draw call where each colour took
// its own. A plain swatch is read at one point, so every pixel of it is the swatch's colour
// at any distance; the stripes and the checker repeat along v, as their own textures do.
class SignAtlas {
  public:
    enum class Swatch { Reflector, Chevron, Ink };

    static constexpr int columns = 8;

    // Where a plain colour is read.
    static glm::vec2 swatch(Swatch s);
    // On the hazard stripes: four bands, light and dark, a unit of v.
    static glm::vec2 stripes(float v);
    // On the checker: two by two cells a unit of uv; u is taken within its unit.
    static glm::vec2 checker(glm::vec2 uv);

    // The texture's RGBA at a pixel of a size x size picture (size a multiple of columns).
    static std::array<std::uint8_t, 4> texel(int x, int y, int size);
};

} // namespace rr
