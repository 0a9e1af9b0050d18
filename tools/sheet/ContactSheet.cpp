/*
 * Composes RGB pictures and their labels into one image of tightly packed 3-byte pixels. The
 * constructor reads the font bytes, add() scales each picture to tile size and queues it with its
 * label, and sheet() paints background, pictures and labels onto a new image sized for the tiles
 * queued so far. sheet() changes no member, so more tiles can be added and the sheet drawn again.
 * An empty font is the signal that labels are off: drawLabel() then returns at once and the
 * pictures still appear.
 */
#include "tools/sheet/ContactSheet.h"

#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace rr {

namespace {

constexpr unsigned char background[3] = {24, 26, 32};
constexpr unsigned char emptyTile[3] = {60, 20, 24};
constexpr unsigned char ink[3] = {236, 238, 242};
constexpr float labelPixels = 19.0f;

// Clips the rectangle to the picture first, so a part that lies outside is skipped instead of
// being written past the pixel buffer.
void fill(ContactSheet::Picture& p, int left, int top, int width, int height,
          const unsigned char (&color)[3]) {
    for (int y = std::max(0, top); y < std::min(p.height, top + height); ++y)
        for (int x = std::max(0, left); x < std::min(p.width, left + width); ++x)
            std::copy(color, color + 3,
                      p.rgb.begin() + (static_cast<std::size_t>(y) * p.width + x) * 3);
}

} // namespace

ContactSheet::Picture ContactSheet::fit(const Picture& from, int width, int height) {
    if (!from.valid() || width <= 0 || height <= 0)
        return {};
    // The smaller ratio wins, so both sides fit: 512x128 into 256x144 gives min(0.5, 1.125) = 0.5
    // and a 256x64 result. Small pictures are enlarged by the same rule.
    const float scale = std::min(static_cast<float>(width) / static_cast<float>(from.width),
                                 static_cast<float>(height) / static_cast<float>(from.height));
    ContactSheet::Picture out;
    // Truncation can bring the short side of a thin picture to 0, which valid() would reject.
    // 2000x4 into 256x144 scales by 0.128 to a height of 0.512, raised here to 1.
    out.width = std::max(1, static_cast<int>(static_cast<float>(from.width) * scale));
    out.height = std::max(1, static_cast<int>(static_cast<float>(from.height) * scale));
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    stbir_resize_uint8(from.rgb.data(), from.width, from.height, 0, out.rgb.data(), out.width,
                       out.height, 0, 3);
    return out;
}

namespace {

// Copies pixels unscaled and unblended, dropping those that fall outside the target.
void blit(ContactSheet::Picture& into, const ContactSheet::Picture& from, int left, int top) {
    for (int y = 0; y < from.height; ++y) {
        const int ty = top + y;
        if (ty < 0 || ty >= into.height)
            continue;
        for (int x = 0; x < from.width; ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= into.width)
                continue;
            const auto* s = &from.rgb[(static_cast<std::size_t>(y) * from.width + x) * 3];
            std::copy(s, s + 3,
                      into.rgb.begin() + (static_cast<std::size_t>(ty) * into.width + tx) * 3);
        }
    }
}

} // namespace

// At least one column keeps the divisions in sheet() away from zero. The font bytes stay in the
// object because stb_truetype reads glyphs straight out of them at each draw.
ContactSheet::ContactSheet(int columns, int tileWidth, int tileHeight, const std::string& fontPath)
    : columns(std::max(1, columns)), tileWidth(std::max(8, tileWidth)),
      tileHeight(std::max(8, tileHeight)) {
    std::ifstream in(fontPath, std::ios::binary);
    font.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (font.empty() ||
        !stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0))) {
        // Bytes that are no usable font are dropped, so that drawLabel() needs to test only for
        // empty.
        font.clear();
        problem = "no labels: the font " + fontPath + " cannot be read";
    }
}

void ContactSheet::add(const Picture& picture, const std::string& label) {
    Tile tile{{}, label};
    // Scaling happens here, so the full-size picture is not kept. An invalid one leaves the tile's
    // picture empty, which sheet() paints in the emptyTile colour.
    if (picture.valid())
        tile.picture = fit(picture, tileWidth, tileHeight);
    placed.push_back(std::move(tile));
    ++count;
}

ContactSheet::Picture ContactSheet::sheet() const {
    // Rounds up to whole rows: 11 tiles in 10 columns give (11 + 9) / 10 = 2.
    const int rows = (count + columns - 1) / columns;
    const int cellHeight = tileHeight + labelHeight;
    Picture out;
    // One gap leads and one follows each column, so 10 columns of 256 are 6 + 10 * 262 = 2626
    // wide. The height works alike, and an empty sheet still gets one row, which keeps the picture
    // valid.
    out.width = gap + columns * (tileWidth + gap);
    out.height = gap + std::max(1, rows) * (cellHeight + gap);
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    fill(out, 0, 0, out.width, out.height, background);
    for (int i = 0; i < count; ++i) {
        const int left = gap + (i % columns) * (tileWidth + gap);
        const int top = gap + (i / columns) * (cellHeight + gap);
        const Tile& t = placed[static_cast<std::size_t>(i)];
        // Centres the picture on the axis it does not fill: a 256x64 picture in a 256x144 tile
        // starts 40 pixels down.
        if (t.picture.valid())
            blit(out, t.picture, left + (tileWidth - t.picture.width) / 2,
                 top + (tileHeight - t.picture.height) / 2);
        else
            fill(out, left, top, tileWidth, tileHeight, emptyTile);
        drawLabel(out, left, top + tileHeight, t.label);
    }
    return out;
}

// Needs a loaded font, which drawLabel() checks before calling. Each advance is rounded to whole
// pixels just as drawLabel() moves its pen; if the two differed, centring and cutting would be
// off.
int ContactSheet::labelWidth(const std::string& text, float scale) const {
    stbtt_fontinfo info;
    stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0));
    int width = 0;
    for (unsigned char c : text) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
        width += static_cast<int>(static_cast<float>(advance) * scale + 0.5f);
    }
    return width;
}

// Labels are plain ASCII (car names, "Stunt 12"): one byte a glyph.
void ContactSheet::drawLabel(Picture& into, int left, int top, const std::string& label) const {
    if (font.empty())
        return;
    stbtt_fontinfo info;
    stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0));
    const float scale = stbtt_ScaleForPixelHeight(&info, labelPixels);
    std::string text = label;
    // Keeps 8 pixels of the tile width free. A character goes before the dots are tried, and the
    // loop ends as soon as the shortened text fits with them; where even the dots are too wide,
    // the text runs empty and nothing is drawn.
    while (!text.empty() && labelWidth(text, scale) > tileWidth - 8) {
        text.pop_back();
        if (labelWidth(text + "...", scale) <= tileWidth - 8) {
            text += "...";
            break;
        }
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // Descent is negative below the baseline, so this centres the text in the strip. With a scaled
    // ascent of 15 and descent of -4, the baseline lies (26 + 11) / 2 = 18 below top and the text
    // spans 3 to 22.
    const int baseline =
        top + (labelHeight + static_cast<int>(static_cast<float>(ascent + descent) * scale)) / 2;
    int x = left + (tileWidth - labelWidth(text, scale)) / 2;
    for (unsigned char c : text) {
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* glyph = stbtt_GetCodepointBitmap(&info, 0, scale, c, &w, &h, &xoff, &yoff);
        for (int gy = 0; gy < h; ++gy)
            for (int gx = 0; gx < w; ++gx) {
                const int px = x + xoff + gx, py = baseline + yoff + gy;
                if (px < 0 || py < 0 || px >= into.width || py >= into.height)
                    continue;
                // The glyph bitmap holds coverage: 0 keeps the pixel below, 255 gives pure ink. At
                // 128, ink 236 over 24 becomes (236 * 128 + 24 * 127) / 255 = 130.
                const int a = glyph[gy * w + gx];
                unsigned char* d = &into.rgb[(static_cast<std::size_t>(py) * into.width + px) * 3];
                for (int k = 0; k < 3; ++k)
                    d[k] = static_cast<unsigned char>((ink[k] * a + d[k] * (255 - a)) / 255);
            }
        stbtt_FreeBitmap(glyph, nullptr);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
        x += static_cast<int>(static_cast<float>(advance) * scale + 0.5f);
    }
}

ContactSheet::Picture ContactSheet::load(const std::string& pngPath) {
    Picture p;
    int channels = 0;
    // The final 3 makes stb convert to RGB whatever the file holds; channels receives the file's
    // own count and is not used.
    unsigned char* data = stbi_load(pngPath.c_str(), &p.width, &p.height, &channels, 3);
    if (!data)
        return {};
    p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    return p;
}

bool ContactSheet::save(const Picture& picture, const std::string& pngPath) {
    // valid() comes first, so the writer never reads beyond rgb. Rows have no padding, hence a
    // stride of width * 3.
    return picture.valid() && stbi_write_png(pngPath.c_str(), picture.width, picture.height, 3,
                                             picture.rgb.data(), picture.width * 3) != 0;
}

} // namespace rr
