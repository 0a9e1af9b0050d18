/*
 * Stores a built ImGui atlas as one flat binary file and restores it without rasterising. The
 * layout is a Header, then for each font a FontHeader and its Glyph records, then one coverage
 * byte a pixel, with nothing after. The structs go out as raw memory without field tags, so save
 * and load must walk them in the same order. keyOf hashes what the atlas was built from; save puts
 * that key in the header, and load turns down a file with a different one.
 */
#include "platform/window/FontAtlasCache.h"

#include "platform/app/Log.h"

#include <imgui.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

namespace rr {

namespace {
// keyOf does not cover the three structs below, so a change to their layout needs a new value here
// or a new recipe number.
constexpr std::array<char, 8> magic{'R', 'R', 'F', 'O', 'N', 'T', 'S', '1'};
// Far beyond any atlas the game builds: a larger figure in a file means it is not ours.
constexpr int maxSide = 8192;
// These limits are checked before a count from the file drives a loop or a reservation.
constexpr std::uint32_t maxFonts = 16;
constexpr std::uint32_t maxGlyphs = 65536;

// `lines` has one entry for each of the atlas's TexUvLines, which are copied in and out with a
// single memcpy.
struct Header {
    std::array<char, 8> magic;
    std::uint64_t key;
    std::int32_t width, height;
    std::uint32_t fonts;
    float whiteU, whiteV;
    std::array<ImVec4, IM_DRAWLIST_TEX_LINES_WIDTH_MAX + 1> lines;
};

struct FontHeader {
    float size, ascent, descent;
    std::uint32_t fallbackChar, ellipsisChar;
    std::uint32_t glyphs;
};

// ImGui packs the code point and the two flags into bit-fields; whole words here keep the file
// free of that packing.
struct Glyph {
    std::uint32_t codepoint, colored, visible;
    float advance, x0, y0, x1, y1, u0, v0, u1, v1;
};

// Takes and returns the running hash, so calls chain over several inputs. The multiplication wraps
// at 64 bits, as FNV-1a intends.
std::uint64_t fnv1a(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

// T must be plain data, since its bytes are overwritten directly. A file that ends inside the
// value gives false.
template <class T> bool read(std::istream& in, T& value) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof(T)));
}

template <class T> void write(std::ostream& out, const T& value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof(T));
}

bool finite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

bool readGlyph(std::istream& in, Glyph& g) {
    return read(in, g) && g.codepoint <= IM_UNICODE_CODEPOINT_MAX &&
           finite({g.advance, g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1});
}

// One font of the file into a new font of the atlas; false when the file is not what it says.
bool readFont(std::istream& in, ImFontAtlas& atlas, std::vector<ImFont*>& fonts) {
    FontHeader h{};
    if (!read(in, h) || h.glyphs > maxGlyphs || !finite({h.size, h.ascent, h.descent}) ||
        !(h.size > 0.0f) || h.fallbackChar > IM_UNICODE_CODEPOINT_MAX)
        return false;
    // Made with ImGui's allocator because the atlas deletes its fonts. It joins the atlas before
    // its glyphs are read, so if one is bad, the Clear in load frees it too.
    ImFont* font = IM_NEW(ImFont);
    atlas.Fonts.push_back(font);
    fonts.push_back(font);
    font->ContainerAtlas = &atlas;
    font->FontSize = h.size;
    font->Ascent = h.ascent;
    font->Descent = h.descent;
    font->FallbackChar = static_cast<ImWchar>(h.fallbackChar);
    font->EllipsisChar = static_cast<ImWchar>(h.ellipsisChar);
    font->Glyphs.reserve(static_cast<int>(h.glyphs));
    for (std::uint32_t i = 0; i < h.glyphs; ++i) {
        Glyph g{};
        if (!readGlyph(in, g))
            return false;
        ImFontGlyph glyph{};
        glyph.Codepoint = g.codepoint;
        // The target is a single bit: a stored 2 would be cut to 0 without the comparison.
        glyph.Colored = g.colored != 0;
        glyph.Visible = g.visible != 0;
        glyph.AdvanceX = g.advance;
        glyph.X0 = g.x0;
        glyph.Y0 = g.y0;
        glyph.X1 = g.x1;
        glyph.Y1 = g.y1;
        glyph.U0 = g.u0;
        glyph.V0 = g.v0;
        glyph.U1 = g.u1;
        glyph.V1 = g.v1;
        font->Glyphs.push_back(glyph);
    }
    // The lookup tables are derived from the glyphs and not stored. This has to follow the last
    // glyph and the setting of FallbackChar.
    font->BuildLookupTable();
    return true;
}
} // namespace

FontAtlasCache::FontAtlasCache(std::filesystem::path file) : path(std::move(file)) {}

std::uint64_t FontAtlasCache::keyOf(const std::filesystem::path& fontFile,
                                    const std::vector<float>& pixelSizes, std::uint32_t recipe) {
    // The hash's standard 64-bit starting value. Each step continues from the one before, so the
    // order of the inputs is part of the key.
    std::uint64_t key = 14695981039346656037ull;
    const std::string name = fontFile.string();
    key = fnv1a(key, name.data(), name.size());
    std::error_code error;
    // The error_code forms do not throw: a font file that cannot be examined yields fixed values,
    // and a key still comes out.
    const auto size = static_cast<std::uint64_t>(std::filesystem::file_size(fontFile, error));
    key = fnv1a(key, &size, sizeof size);
    const auto time = std::filesystem::last_write_time(fontFile, error).time_since_epoch().count();
    key = fnv1a(key, &time, sizeof time);
    key = fnv1a(key, pixelSizes.data(), pixelSizes.size() * sizeof(float));
    key = fnv1a(key, &recipe, sizeof recipe);
    key = fnv1a(key, IMGUI_VERSION, std::strlen(IMGUI_VERSION));
    const std::uint32_t layout = sizeof(ImFontGlyph);
    return fnv1a(key, &layout, sizeof layout);
}

bool FontAtlasCache::load(ImFontAtlas& atlas, std::uint64_t key,
                          std::vector<ImFont*>& fonts) const {
    fonts.clear();
    if (path.empty())
        return false;
    std::ifstream in(path, std::ios::binary);
    Header h{};
    // The atlas is untouched until the header has passed, so these early returns have nothing to
    // undo.
    if (!in || !read(in, h) || h.magic != magic || h.key != key || h.width <= 0 || h.height <= 0 ||
        h.width > maxSide || h.height > maxSide || h.fonts == 0 || h.fonts > maxFonts ||
        !finite({h.whiteU, h.whiteV}))
        return false;
    for (const ImVec4& line : h.lines)
        if (!finite({line.x, line.y, line.z, line.w}))
            return false;
    bool ok = true;
    for (std::uint32_t i = 0; i < h.fonts && ok; ++i)
        ok = readFont(in, atlas, fonts);
    // At most 8192 x 8192, or 67,108,864 bytes, thanks to the limits above.
    const std::size_t count =
        static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height);
    // The atlas will free these pixels itself, so they must come from ImGui's allocator.
    auto* pixels = static_cast<unsigned char*>(ok ? IM_ALLOC(count) : nullptr);
    // The file must end exactly at the last pixel; one byte more and it is refused.
    ok = ok && in.read(reinterpret_cast<char*>(pixels), static_cast<std::streamsize>(count)) &&
         in.peek() == std::char_traits<char>::eof();
    if (!ok) {
        if (pixels)
            IM_FREE(pixels);
        // Clear deletes the fonts read so far, so the caller's list of pointers to them has to be
        // emptied as well.
        atlas.Clear();
        fonts.clear();
        Log::debug("the font cache ", path.string(), " does not fit; building the fonts");
        return false;
    }
    atlas.TexPixelsAlpha8 = pixels;
    atlas.TexWidth = h.width;
    atlas.TexHeight = h.height;
    atlas.TexUvScale =
        ImVec2(1.0f / static_cast<float>(h.width), 1.0f / static_cast<float>(h.height));
    atlas.TexUvWhitePixel = ImVec2(h.whiteU, h.whiteV);
    std::memcpy(atlas.TexUvLines, h.lines.data(), sizeof(atlas.TexUvLines));
    // ImGui's IsBuilt goes by this flag, so it is set once everything else is in place.
    atlas.TexReady = true;
    return true;
}

void FontAtlasCache::save(const ImFontAtlas& atlas, std::uint64_t key,
                          const std::vector<ImFont*>& fonts) const {
    // FontAtlasTexture::upload drops the atlas's pixels, so a save after it would find none and
    // write nothing.
    if (path.empty() || !atlas.TexPixelsAlpha8 || fonts.empty())
        return;
    Header h{};
    h.magic = magic;
    h.key = key;
    h.width = atlas.TexWidth;
    h.height = atlas.TexHeight;
    h.fonts = static_cast<std::uint32_t>(fonts.size());
    h.whiteU = atlas.TexUvWhitePixel.x;
    h.whiteV = atlas.TexUvWhitePixel.y;
    std::memcpy(h.lines.data(), atlas.TexUvLines, sizeof(atlas.TexUvLines));
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // Written aside and put in place whole: a crash mid-write leaves the old file or none.
    std::filesystem::path aside = path;
    aside += ".new";
    {
        // The inner scope closes the stream before the rename below.
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        write(out, h);
        for (const ImFont* font : fonts) {
            const FontHeader f{font->FontSize,     font->Ascent,
                               font->Descent,      font->FallbackChar,
                               font->EllipsisChar, static_cast<std::uint32_t>(font->Glyphs.Size)};
            write(out, f);
            for (const ImFontGlyph& g : font->Glyphs)
                write(out, Glyph{g.Codepoint, g.Colored, g.Visible, g.AdvanceX, g.X0, g.Y0, g.X1,
                                 g.Y1, g.U0, g.V0, g.U1, g.V1});
        }
        // Widened before multiplying, so the product is not worked out in int.
        out.write(reinterpret_cast<const char*>(atlas.TexPixelsAlpha8),
                  static_cast<std::streamsize>(atlas.TexWidth) * atlas.TexHeight);
        // A failed write leaves the stream in a failed state, so this one test after the flush
        // covers all the writes above.
        if (!out.flush()) {
            Log::debug("cannot keep the fonts in ", path.string());
            out.close();
            std::filesystem::remove(aside, error);
            return;
        }
    }
    std::filesystem::rename(aside, path, error);
    if (error) {
        Log::debug("cannot keep the fonts in ", path.string(), ": ", error.message());
        std::filesystem::remove(aside, error);
    }
}

} // namespace rr
