#pragma once

#include <string>
#include <vector>

struct ImFont;

namespace rr {

// The UI's typeface in a few pixel sizes that follow the window's scale, so text is drawn from
// a glyph size close to the one on screen instead of being stretched from one small bitmap.
// Falls back to ImGui's built-in font when the font file cannot be read.
class FontSet {
  public:
    static constexpr const char* defaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit FontSet(const std::string& path = defaultPath);

    // Rebuilds ImGui's font atlas when the window scale has moved far enough from the one it was
    // built for. Call outside an ImGui frame; true means the atlas changed and the renderer must
    // upload its texture again.
    bool update(float scale);
    // The font to draw text `pixels` tall with (never null once update has run).
    ImFont* pick(float pixels) const;
    // The ImGui context, and the atlas with it, is gone: the next update builds afresh.
    void release();
    bool usingFallback() const { return fileData.empty(); }

  private:
    void build(float scale);

    std::vector<unsigned char> fileData;
    std::vector<ImFont*> fonts; // ascending pixel size
    float builtScale = 0.0f;
};

} // namespace rr
