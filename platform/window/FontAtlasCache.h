#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace rr {

// ImGui's font atlas kept on disk once built: the glyph bitmap and every font's glyph table.
// Rasterising the typeface at three sizes is a good share of the time to the first picture;
// reading it back is a copy. The file says what it was built from (a key of the font file, its
// sizes and this ImGui), so a new font, a new size or a new build of the game rebuilds it, and
// a damaged or foreign file is ignored.
class FontAtlasCache {
  public:
    // An empty path keeps nothing.
    explicit FontAtlasCache(std::filesystem::path file = {});

    // What an atlas is built from: the font file (its path, size and time), the pixel sizes
    // and the builder's own recipe (a number it changes whenever it builds differently).
    static std::uint64_t keyOf(const std::filesystem::path& fontFile,
                               const std::vector<float>& pixelSizes, std::uint32_t recipe);
    // Fills an empty atlas from the file when it holds the atlas of `key`; `fonts` gets its
    // fonts in the order they were saved. False, leaving the atlas empty, otherwise.
    bool load(ImFontAtlas& atlas, std::uint64_t key, std::vector<ImFont*>& fonts) const;
    // Writes a built atlas (its fonts in `fonts` order) as the one of `key`; a failure to
    // write costs only the next start its time.
    void save(const ImFontAtlas& atlas, std::uint64_t key, const std::vector<ImFont*>& fonts) const;
    const std::filesystem::path& file() const { return path; }

  private:
    std::filesystem::path path;
};

} // namespace rr
