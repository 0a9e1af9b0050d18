#pragma once

struct ImFontAtlas;

namespace rr {

// The UI font atlas on the GPU. The atlas is coverage alone, so it goes up as one byte a pixel
// that samples as white with the coverage for alpha (what an RGBA copy would hold in four).
// Once uploaded, the atlas's own pixels are let go: nothing reads them again, and a new scale
// builds the atlas afresh (FontSet). The atlas's texture id names this texture.
// Needs the GL context current.
class FontAtlasTexture {
  public:
    FontAtlasTexture() = default;
    ~FontAtlasTexture() = default;
    FontAtlasTexture(const FontAtlasTexture&) = delete;
    FontAtlasTexture& operator=(const FontAtlasTexture&) = delete;

    // Replaces the texture with the atlas's pixels; false when the atlas has none.
    bool upload(ImFontAtlas& atlas);
    // Deletes the texture (the atlas's id with it, when the atlas is still there).
    void release(ImFontAtlas* atlas);
    unsigned name() const { return texture; }

  private:
    unsigned texture = 0;
};

} // namespace rr
