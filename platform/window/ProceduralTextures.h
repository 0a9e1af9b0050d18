#pragma once

#include "platform/render/Material.h"

#include <array>
#include <cstdint>
#include <vector>

namespace rr {

// The textures materials choose from, painted in code at start-up so the game ships no image
// files: a checker (tiles, start grids), stripes (road markings, barriers), asphalt (grey
// grain) and windows (a facade's two storeys of two windows each). Greys and whites, so a
// material's colour tints them, but for the signs' colours (SignAtlas). "None" is plain white.
class ProceduralTextures {
  public:
    static constexpr int size = 128; // square, tiling seamlessly

    ProceduralTextures() = default;
    ~ProceduralTextures();
    ProceduralTextures(const ProceduralTextures&) = delete;
    ProceduralTextures& operator=(const ProceduralTextures&) = delete;

    // RGBA rows of `size` x `size` pixels (a 1x1 white pixel for None).
    static std::vector<std::uint8_t> pixels(ProceduralTexture texture);
    // Uploads all of them, with mipmaps; needs the GL context current.
    void upload();
    void release();
    // The GL texture of a kind (the white one for an unknown kind).
    unsigned texture(ProceduralTexture texture) const;

  private:
    std::array<unsigned, 6> names{};
};

} // namespace rr
