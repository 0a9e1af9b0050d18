#include "platform/window/FontSet.h"

#include "platform/app/Log.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>

namespace rr {

namespace {
// Reference-frame text sizes the atlas holds; labels run from small print to big titles.
constexpr std::array<float, 3> referencePixels{18.0f, 36.0f, 72.0f};
constexpr float minPixels = 8.0f;
// A glyph bitmap this tall already looks sharp scaled down; larger ones only cost atlas space.
constexpr float maxPixels = 144.0f;
// From this size up, glyphs are rasterised without oversampling.
constexpr float largeText = 30.0f;
// A rebuild costs a few milliseconds: only when the scale moved by more than this factor.
constexpr float rebuildRatio = 1.2f;

// Latin text plus the dashes, ellipsis, arrows and minus sign the game's texts use.
constexpr ImWchar glyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x2044, 0x2190,
                                   0x21FF, 0x2212, 0x2212, 0};

bool looksLikeTrueType(const std::vector<unsigned char>& data) {
    if (data.size() < 12)
        return false;
    static constexpr std::array<const char*, 3> tags{"true", "OTTO", "ttcf"};
    static constexpr unsigned char version1[4] = {0, 1, 0, 0};
    if (std::memcmp(data.data(), version1, 4) == 0)
        return true;
    return std::any_of(tags.begin(), tags.end(),
                       [&](const char* tag) { return std::memcmp(data.data(), tag, 4) == 0; });
}

std::vector<unsigned char> readFont(const std::string& path) {
    // In one read of its known size: the file is most of a megabyte, and going through it a
    // character at a time costs start-up milliseconds.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<unsigned char> data;
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size > 0 && in.seekg(0)) {
        data.resize(static_cast<std::size_t>(size));
        if (!in.read(reinterpret_cast<char*>(data.data()), size))
            data.clear();
    }
    if (!looksLikeTrueType(data)) {
        Log::warn("font ", path, " could not be read; using the built-in font");
        data.clear();
    }
    return data;
}
} // namespace

FontSet::FontSet(std::string path) : fontPath(std::move(path)) {}

bool FontSet::update(float scale) {
    if (!(scale > 0.0f))
        return false;
    if (builtScale > 0.0f && scale < builtScale * rebuildRatio && scale * rebuildRatio > builtScale)
        return false;
    build(scale);
    return true;
}

void FontSet::build(float scale) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    fonts.clear();
    std::vector<float> pixelSizes;
    for (float reference : referencePixels)
        pixelSizes.push_back(std::clamp(std::round(reference * scale), minPixels, maxPixels));
    const std::uint64_t key = FontAtlasCache::keyOf(fontPath, pixelSizes, FontSet::recipe);
    if (!cache.load(atlas, key, fonts)) {
        rasterise(pixelSizes);
        if (!fallback)
            cache.save(atlas, key, fonts);
    }
    builtScale = scale;
}

void FontSet::rasterise(const std::vector<float>& pixelSizes) {
    // Read for this build alone: a rebuild is rare, and the file is most of a megabyte. A file
    // that could not be read once is not tried again.
    std::vector<unsigned char> fileData;
    if (!fileUnreadable)
        fileData = readFont(fontPath);
    fileUnreadable = fallback = fileData.empty();
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    // As tall as its glyphs need, not the next power of two up: a third of the texture less at
    // the usual window sizes, and every GL the game runs on takes any height.
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    for (float pixels : pixelSizes) {
        ImFontConfig config;
        config.SizePixels = pixels;
        // Oversampling sharpens small text that lands between pixels; large glyphs gain
        // nothing from it, and it multiplies the time to rasterise them and the atlas's size.
        config.OversampleH = pixels < largeText ? 2 : 1;
        config.OversampleV = 1;
        // The atlas takes a copy of bytes it does not own, one for each size.
        config.FontDataOwnedByAtlas = false;
        ImFont* font = nullptr;
        if (!fallback)
            font = atlas.AddFontFromMemoryTTF(fileData.data(), static_cast<int>(fileData.size()),
                                              config.SizePixels, &config, glyphRanges);
        else
            font = atlas.AddFontDefault(&config);
        fonts.push_back(font);
    }
    atlas.Build();
    // The glyphs and the pixels are built: the copies of the file and the glyph lists only
    // served the build (a rebuild starts from Clear), and they hold megabytes.
    atlas.ClearInputData();
}

void FontSet::release() {
    fonts.clear();
    builtScale = 0.0f;
}

ImFont* FontSet::pick(float pixels) const {
    for (ImFont* font : fonts)
        if (font->FontSize >= pixels * 0.9f)
            return font;
    return fonts.empty() ? nullptr : fonts.back();
}

} // namespace rr
