#pragma once

#include "platform/window/FontAtlasCache.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct ImFont;

namespace rr {

// The UI's typeface in a few pixel sizes that follow the window's scale, so text is drawn from
// a glyph size close to the one on screen instead of being stretched from one small bitmap.
// Falls back to ImGui's built-in font when the font file cannot be read. With a cache file, an
// atlas built once is read back at the next start instead of rasterised again (and the font
// file itself is read only while an atlas is built).
class FontSet {
  public:
    static constexpr const char* defaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // How the atlas is built (sizes apart): raise it with any change to the glyph ranges or
    // the rasteriser's settings, so atlases kept from before are built again.
    static constexpr std::uint32_t recipe = 3;

    explicit FontSet(std::string path = defaultPath);

    // Where built atlases are kept between runs; none by default.
    void keepIn(std::filesystem::path cacheFile) { cache = FontAtlasCache(std::move(cacheFile)); }

    // Rebuilds ImGui's font atlas when the window scale has moved far enough from the one it was
    // built for. Call outside an ImGui frame; true means the atlas changed and the renderer must
    // upload its texture again.
    bool update(float scale);
    // The font to draw text `pixels` tall with (never null once update has run).
    ImFont* pick(float pixels) const;
    // The ImGui context, and the atlas with it, is gone: the next update builds afresh.
    void release();
    // The font file could not be read when an atlas was last built.
    bool usingFallback() const { return fallback; }

  private:
    void build(float scale);
    void rasterise(const std::vector<float>& pixelSizes);

    std::string fontPath;
    FontAtlasCache cache;
    bool fileUnreadable = false;
    bool fallback = false;
    std::vector<ImFont*> fonts; // ascending pixel size
    float builtScale = 0.0f;
};

} // namespace rr
