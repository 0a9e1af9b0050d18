#include "platform/window/FontAtlasCache.h"
#include "platform/window/FontSet.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace rr::test {
namespace {

// An ImGui context of its own (no window: the atlas is CPU work) and a cache file in a
// folder of this process.
class FontAtlasCacheTest : public testing::Test {
  protected:
    void SetUp() override {
        ImGui::CreateContext();
        folder =
            std::filesystem::temp_directory_path() / ("rr-font-cache-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        file = folder / "fonts.cache";
    }
    void TearDown() override {
        ImGui::DestroyContext();
        std::filesystem::remove_all(folder);
    }

    // What a built atlas holds, to compare one read back with.
    struct Shape {
        int width = 0, height = 0;
        std::vector<unsigned char> pixels;
        std::vector<float> sizes;
        std::vector<int> glyphCounts;
        float advanceOfW = 0.0f;
        ImVec2 white;
    };
    static Shape shapeOf(const FontSet& set) {
        ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        Shape s;
        unsigned char* pixels = nullptr;
        atlas.GetTexDataAsAlpha8(&pixels, &s.width, &s.height);
        s.pixels.assign(pixels, pixels + static_cast<std::size_t>(s.width) * s.height);
        for (ImFont* font : atlas.Fonts) {
            s.sizes.push_back(font->FontSize);
            s.glyphCounts.push_back(font->Glyphs.Size);
        }
        s.advanceOfW = set.pick(36.0f)->GetCharAdvance('W');
        s.white = atlas.TexUvWhitePixel;
        return s;
    }

    std::filesystem::path folder;
    std::filesystem::path file;
};

TEST_F(FontAtlasCacheTest, AnAtlasBuiltOnceIsReadBackTheSame) {
    FontSet built;
    built.keepIn(file);
    ASSERT_TRUE(built.update(1.0f));
    ASSERT_FALSE(built.usingFallback()) << "needs the DejaVu font of the set-up";
    const Shape first = shapeOf(built);
    ASSERT_TRUE(std::filesystem::exists(file));

    // A second start: the atlas comes from the file, and the font file is never read.
    ImGui::GetIO().Fonts->Clear();
    FontSet again;
    again.keepIn(file);
    ASSERT_TRUE(again.update(1.0f));
    const Shape second = shapeOf(again);
    EXPECT_EQ(second.width, first.width);
    EXPECT_EQ(second.height, first.height);
    EXPECT_TRUE(second.pixels == first.pixels);
    EXPECT_EQ(second.sizes, first.sizes);
    EXPECT_EQ(second.glyphCounts, first.glyphCounts);
    EXPECT_EQ(second.advanceOfW, first.advanceOfW);
    EXPECT_EQ(second.white.x, first.white.x);
    EXPECT_EQ(second.white.y, first.white.y);

    // Text measures the same with either, as the widgets lay it out.
    const ImVec2 size =
        again.pick(36.0f)->CalcTextSizeA(36.0f, 10000.0f, 0.0f, "Level : 4 \xE2\x80\x94 42 km/h");
    EXPECT_GT(size.x, 100.0f);
}

TEST_F(FontAtlasCacheTest, AnotherSizeOrADamagedFileBuildsAfresh) {
    {
        FontSet built;
        built.keepIn(file);
        ASSERT_TRUE(built.update(1.0f));
    }
    const auto saved = std::filesystem::file_size(file);
    const std::uint64_t key =
        FontAtlasCache::keyOf(FontSet::defaultPath, {18.0f, 36.0f, 72.0f}, FontSet::recipe);
    const FontAtlasCache cache(file);
    std::vector<ImFont*> fonts;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    ASSERT_TRUE(cache.load(atlas, key, fonts));
    EXPECT_EQ(fonts.size(), 3u);

    // Another window scale asks for other sizes, another build of the game may build them
    // otherwise: not this file's atlas.
    atlas.Clear();
    EXPECT_FALSE(cache.load(
        atlas, FontAtlasCache::keyOf(FontSet::defaultPath, {27.0f, 54.0f, 108.0f}, FontSet::recipe),
        fonts));
    EXPECT_TRUE(atlas.Fonts.empty());
    EXPECT_FALSE(cache.load(
        atlas,
        FontAtlasCache::keyOf(FontSet::defaultPath, {18.0f, 36.0f, 72.0f}, FontSet::recipe + 1),
        fonts));

    // Cut short, or with its tables overwritten: left alone, the atlas empty.
    std::vector<char> bytes(saved);
    std::ifstream(file, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(saved));
    const auto writeBack = [&](const std::vector<char>& b) {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(b.data(), static_cast<std::streamsize>(b.size()));
    };
    writeBack(std::vector<char>(bytes.begin(), bytes.begin() + static_cast<long>(saved / 2)));
    EXPECT_FALSE(cache.load(atlas, key, fonts));
    EXPECT_TRUE(atlas.Fonts.empty());
    std::vector<char> scrambled = bytes;
    std::memset(scrambled.data() + 200, 0xFF, 400);
    writeBack(scrambled);
    EXPECT_FALSE(cache.load(atlas, key, fonts));
    EXPECT_TRUE(atlas.Fonts.empty());

    // The game then builds the atlas again and keeps the good one.
    FontSet rebuilt;
    rebuilt.keepIn(file);
    ASSERT_TRUE(rebuilt.update(1.0f));
    EXPECT_NE(rebuilt.pick(18.0f), nullptr);
    EXPECT_EQ(std::filesystem::file_size(file), saved);
}

TEST_F(FontAtlasCacheTest, ABuiltAtlasHoldsNoFontBytesAndBuildsAgainAtAnotherScale) {
    FontSet set;
    ASSERT_TRUE(set.update(1.0f));
    ASSERT_FALSE(set.usingFallback()) << "needs the DejaVu font of the set-up";
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    // Built and drawable, with nothing of the file kept beside the glyphs.
    EXPECT_TRUE(atlas.IsBuilt());
    EXPECT_TRUE(atlas.ConfigData.empty());
    const Shape small = shapeOf(set);

    // The window doubles: the file is read again, and the sizes follow it in the same face.
    ASSERT_TRUE(set.update(2.0f));
    EXPECT_FALSE(set.usingFallback());
    EXPECT_TRUE(atlas.IsBuilt());
    EXPECT_TRUE(atlas.ConfigData.empty());
    const Shape large = shapeOf(set);
    EXPECT_EQ(large.sizes, (std::vector<float>{36.0f, 72.0f, 144.0f}));
    EXPECT_EQ(large.glyphCounts, small.glyphCounts);
    EXPECT_FLOAT_EQ(set.pick(72.0f)->GetCharAdvance('W'), 2.0f * small.advanceOfW);
}

} // namespace
} // namespace rr::test
