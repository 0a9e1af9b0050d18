#include "tools/sheet/ContactSheet.h"
#include "platform/window/FontSet.h"

#include <gtest/gtest.h>

#include <array>

namespace rr {
namespace {

using Picture = ContactSheet::Picture;
using Rgb = std::array<int, 3>;

constexpr int tileW = 64, tileH = 36;

Picture solid(int width, int height, Rgb color) {
    Picture p{width, height, {}};
    for (int i = 0; i < width * height; ++i)
        p.rgb.insert(p.rgb.end(),
                     {static_cast<unsigned char>(color[0]), static_cast<unsigned char>(color[1]),
                      static_cast<unsigned char>(color[2])});
    return p;
}

Rgb at(const Picture& p, int x, int y) {
    const auto* c = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
    return {c[0], c[1], c[2]};
}

int tileLeft(int column) {
    return ContactSheet::gap + column * (tileW + ContactSheet::gap);
}
int tileTop(int row) {
    return ContactSheet::gap + row * (tileH + ContactSheet::labelHeight + ContactSheet::gap);
}

// Pixels in a rectangle of the sheet brighter than its background: the labels' ink.
int inked(const Picture& p, int left, int top, int width, int height) {
    int n = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            n += at(p, x, y)[0] > 128 ? 1 : 0;
    return n;
}

TEST(ContactSheetTest, PicturesFillTheirTilesRowByRowKeepingTheirShape) {
    ContactSheet sheet(2, tileW, tileH, FontSet::defaultPath);
    struct Case {
        Picture picture;
        Rgb color;
    };
    // A wide window picture, a tall one (its sides left dark), one smaller than its tile.
    const Case cases[] = {{solid(1280, 720, {250, 0, 0}), {250, 0, 0}},
                          {solid(100, 400, {0, 250, 0}), {0, 250, 0}},
                          {solid(16, 9, {0, 0, 250}), {0, 0, 250}}};
    for (const Case& c : cases)
        sheet.add(c.picture, "");
    const Picture out = sheet.sheet();
    ASSERT_TRUE(out.valid());
    EXPECT_EQ(out.width, ContactSheet::gap + 2 * (tileW + ContactSheet::gap));
    EXPECT_EQ(out.height, tileTop(2)) << "two whole rows for three tiles";
    for (int i = 0; i < 3; ++i) {
        const int left = tileLeft(i % 2), top = tileTop(i / 2);
        EXPECT_EQ(at(out, left + tileW / 2, top + tileH / 2), cases[i].color) << "tile " << i;
    }
    // The wide one fills its tile to the corners; the tall one is centred, its sides dark.
    EXPECT_EQ(at(out, tileLeft(0), tileTop(0)), cases[0].color);
    EXPECT_EQ(at(out, tileLeft(0) + tileW - 1, tileTop(0) + tileH - 1), cases[0].color);
    EXPECT_NE(at(out, tileLeft(1) + 2, tileTop(0) + tileH / 2), cases[1].color);
    EXPECT_TRUE(sheet.error().empty()) << sheet.error();
}

TEST(ContactSheetTest, LabelsStayInTheirStripAndAMissingPictureKeepsItsPlace) {
    ContactSheet sheet(2, tileW, tileH, FontSet::defaultPath);
    sheet.add(Picture{}, "Gone");
    sheet.add(solid(64, 36, {10, 10, 10}), "A name far too long for its tile to hold");
    ASSERT_TRUE(sheet.error().empty()) << "needs the DejaVu font of the set-up";
    const Picture out = sheet.sheet();
    ASSERT_TRUE(out.valid());
    // The missing one is a tile of its own colour, not the next picture moved up.
    EXPECT_NE(at(out, tileLeft(0) + tileW / 2, tileTop(0) + tileH / 2), (Rgb{10, 10, 10}));
    EXPECT_EQ(at(out, tileLeft(1) + tileW / 2, tileTop(0) + tileH / 2), (Rgb{10, 10, 10}));
    const int strip = tileTop(0) + tileH;
    for (int column : {0, 1})
        EXPECT_GT(inked(out, tileLeft(column), strip, tileW, ContactSheet::labelHeight), 20)
            << "label " << column;
    // The long label is cut short: no ink in the gaps beside its tile or past the sheet.
    EXPECT_EQ(inked(out, tileLeft(1) - ContactSheet::gap, strip, ContactSheet::gap,
                    ContactSheet::labelHeight),
              0);
    EXPECT_EQ(inked(out, tileLeft(1) + tileW, strip, ContactSheet::gap, ContactSheet::labelHeight),
              0);
}

TEST(ContactSheetTest, WithoutItsFontTheSheetIsStillMadeAndSaysSo) {
    ContactSheet sheet(3, tileW, tileH, "/nonexistent/font.ttf");
    sheet.add(solid(32, 18, {200, 200, 200}), "Pico");
    EXPECT_NE(sheet.error().find("/nonexistent/font.ttf"), std::string::npos);
    const Picture out = sheet.sheet();
    ASSERT_TRUE(out.valid());
    EXPECT_EQ(inked(out, tileLeft(0), tileTop(0) + tileH, tileW, ContactSheet::labelHeight), 0);
    EXPECT_FALSE(ContactSheet::fit(Picture{}, 10, 10).valid());
    EXPECT_FALSE(ContactSheet::load("/nonexistent/picture.png").valid());
}

} // namespace
} // namespace rr
