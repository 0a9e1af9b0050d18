#pragma once

#include <string>
#include <vector>

namespace rr {

// A grid of labelled pictures in one image: each picture scaled into its tile, its label in a
// strip below it, tiles filled left to right, row by row. The gallery lays every car and every
// level out on one sheet with it, so a glance shows whether they look alike.
class ContactSheet {
  public:
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> rgb; // width * height * 3, rows from the top

        bool valid() const {
            return width > 0 && height > 0 &&
                   rgb.size() == static_cast<std::size_t>(width) * height * 3;
        }
    };

    static constexpr int labelHeight = 26;
    static constexpr int gap = 6;

    // fontPath names a TrueType font for the labels; without a readable one, add() still places
    // the pictures and error() says the labels are missing.
    ContactSheet(int columns, int tileWidth, int tileHeight, const std::string& fontPath);

    // Scales the picture into the next tile (its aspect kept, centred) and writes the label
    // under it, cut short with "..." when wider than the tile. An invalid picture leaves its
    // tile dark and still takes the label, so the sheet shows what is missing.
    void add(const Picture& picture, const std::string& label);
    int tiles() const { return count; }
    // The sheet with every tile added so far: whole rows, a gap around each tile.
    Picture sheet() const;
    const std::string& error() const { return problem; }

    // The picture scaled to fit within width x height, its aspect kept.
    static Picture fit(const Picture& picture, int width, int height);
    static Picture load(const std::string& pngPath);
    static bool save(const Picture& picture, const std::string& pngPath);

  private:
    struct Tile {
        Picture picture;
        std::string label;
    };
    void drawLabel(Picture& into, int left, int top, const std::string& label) const;
    int labelWidth(const std::string& text, float scale) const;

    int columns;
    int tileWidth;
    int tileHeight;
    int count = 0;
    std::vector<Tile> placed;
    std::vector<unsigned char> font;
    std::string problem;
};

} // namespace rr
