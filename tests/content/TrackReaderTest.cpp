/*
 * Feeds small JSON texts to the track parser and folders of track files to the library loader,
 * then checks the parsed fields or the exact error text. The parser tests work on strings alone,
 * built from a shared wrapper that supplies the name and the pieces array. The library tests need
 * real files, so a fixture writes a full set of good tracks to a temporary folder, and a test then
 * overwrites or deletes single files to see how loading reacts. The last test loads the tracks in
 * the source tree's data folder.
 */
#include "content/TrackReader.h"
#include "content/TrackError.h"
#include "content/TrackLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rr {
namespace {

using Kind = TrackPiece::Kind;

// Wraps piece objects in a minimal track. `extra` lands between the name and the pieces, so when
// it isn't empty it must hold whole fields and end with a comma, as in `"width": 7, `; without
// that comma the text is no longer JSON and a test would see the parse error instead of its own.
std::string track(const std::string& pieces, const std::string& extra = "") {
    return R"({"name": "Test", )" + extra + R"("pieces": [)" + pieces + "]}";
}

// Turns the outcome into a string so that a table of cases can compare it. Text that parses gives
// "(no error)", which matches none of the expected messages, so a check that stops rejecting its
// input shows up as a failed case. An exception of another type is not caught here and fails the
// whole test.
std::string errorOf(const std::string& text) {
    try {
        TrackReader::parse(text, "t.json");
    } catch (const TrackError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(TrackReader, ReadsEveryKindOfPieceWithItsFields) {
    const Track t =
        TrackReader::parse(track(R"({"type": "straight", "length": 40, "checkpoint": true},
                 {"type": "ramp", "length": 20, "rise": 3, "lip": true, "nitro": true},
                 {"type": "gap", "length": 12, "rise": -2},
                 {"type": "curve", "turn": "left", "angle": 90, "radius": 40, "limit": 70},
                 {"type": "banked", "turn": "right", "angle": 120, "radius": 35, "bank": 15},
                 {"type": "narrow", "length": 50, "width": 3.5},
                 {"type": "hurdle", "length": 40, "speed": 3, "hurdles": 2},
                 {"type": "speedup", "length": 10}, {"type": "slowdown", "length": 10},
                 {"type": "stunt", "length": 10})",
                                 R"("width": 7, "sky": "dusk", "road": "#FF8000", )"),
                           "t.json");
    EXPECT_EQ(t.name, "Test");
    EXPECT_EQ(t.file, "t.json");
    EXPECT_EQ(t.width, 7.0f);
    EXPECT_EQ(t.sky, "dusk");
    // The green byte of #FF8000 is hex 80, which is 128, and colours are stored as fractions of
    // 255.
    EXPECT_NEAR(t.roadColor.g, 128.0f / 255.0f, 1e-6f);
    // Has to stop the test on a mismatch, because the lines below index the pieces up to 9.
    ASSERT_EQ(t.pieces.size(), 10u);
    const std::vector<Kind> kinds{Kind::Straight, Kind::Ramp,   Kind::Gap,    Kind::Curve,
                                  Kind::Banked,   Kind::Narrow, Kind::Hurdle, Kind::SpeedUp,
                                  Kind::SlowDown, Kind::Stunt};
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(t.pieces[i].kind, kinds[i]) << "piece " << i + 1;
    EXPECT_TRUE(t.pieces[0].checkpoint);
    EXPECT_TRUE(t.pieces[1].lip);
    EXPECT_TRUE(t.pieces[1].nitro);
    EXPECT_EQ(t.pieces[2].rise, -2.0f);
    EXPECT_EQ(t.pieces[3].angle, -90.0f); // left turns are negative
    EXPECT_EQ(t.pieces[3].limit, 70.0f);
    EXPECT_EQ(t.pieces[4].bank, 15.0f);
    EXPECT_EQ(t.pieces[5].width, 3.5f);
    EXPECT_EQ(t.pieces[6].hurdles, 2);
    // Of the ten pieces only the ramp sets nitro.
    EXPECT_EQ(t.nitroCount(), 1);
}

TEST(TrackReader, NamesTheFilePieceAndFieldOfABrokenTrack) {
    const std::string s40 = R"({"type": "straight", "length": 40})";
    // 21 pieces is one over the pickup limit yet far below the 200 pieces allowed, and a length of
    // 9 is in range, so the pickup count is the only rule broken.
    std::string manyPickups;
    for (int i = 0; i < 21; ++i)
        manyPickups +=
            std::string(i ? "," : "") + R"({"type": "straight", "length": 9, "nitro": true})";
    // Messages run from the outside in: file, piece counted from 1, field, then what was expected.
    // Some cases also pin the order of checks: with "lenght" the missing length is reported rather
    // than the unknown field, while "heigth" beside a valid length is reported as unknown. Of two
    // gaps in a row, the first is blamed, as piece 2.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"{ not json", "t.json: expected a JSON object (the file does not parse)"},
        {"[1, 2]", "t.json: expected a JSON object"},
        {R"({"pieces": [)" + s40 + "]}", "t.json: name: expected a non-empty text"},
        {track(""), "t.json: pieces: expected an array of 1 to 200 pieces"},
        {track(s40, R"("width": 2, )"), "t.json: width: expected a number from 4 to 20"},
        {track(s40, R"("sky": "noon", )"), "t.json: sky: expected one of day, dusk, night, dawn"},
        {track(s40, R"("road": "#12345", )"), "t.json: road: expected a colour \"#RRGGBB\""},
        {track(s40, R"("colour": "#123456", )"),
         "t.json: colour: expected one of the fields a track takes: name, width, sky, road, "
         "side, pieces"},
        {track(s40 + ", 7"), "t.json: piece 2: expected an object with a \"type\""},
        {track(s40 + R"(, {"type": "loop"})"),
         "t.json: piece 2: type: expected one of straight, ramp, gap, curve, banked, narrow, "
         "hurdle, speedup, slowdown, stunt"},
        {track(R"({"type": "straight"})"),
         "t.json: piece 1: length: expected a number from 4 to 400"},
        {track(R"({"type": "straight", "length": "40"})"),
         "t.json: piece 1: length: expected a number from 4 to 400"},
        {track(R"({"type": "straight", "length": 1e9})"),
         "t.json: piece 1: length: expected a number from 4 to 400"},
        {track(R"({"type": "straight", "lenght": 40})"),
         "t.json: piece 1: length: expected a number from 4 to 400"},
        {track(R"({"type": "straight", "length": 40, "heigth": 2})"),
         "t.json: piece 1: heigth: expected one of the fields a straight piece takes: type, "
         "length, width, checkpoint, nitro, limit"},
        {track(R"({"type": "curve", "turn": "up", "angle": 90, "radius": 30})"),
         "t.json: piece 1: turn: expected one of left, right"},
        {track(R"({"type": "ramp", "length": 20, "rise": 0.1})"),
         "t.json: piece 1: rise: expected at least 0.5 up or down (a flat piece is a straight)"},
        {track(R"({"type": "ramp", "length": 20, "rise": -3, "lip": true})"),
         "t.json: piece 1: lip: expected false on a ramp down (only a ramp up throws the car)"},
        {track(R"({"type": "narrow", "length": 20, "width": 9})"),
         "t.json: piece 1: width: expected a number from 2.5 to 6"},
        {track(R"({"type": "hurdle", "length": 20, "speed": 3, "hurdles": 1.5})"),
         "t.json: piece 1: hurdles: expected a whole number from 1 to 5"},
        {track(s40 + R"(, {"type": "straight", "length": 40, "checkpoint": "yes"})"),
         "t.json: piece 2: checkpoint: expected true or false"},
        {track(R"({"type": "gap", "length": 10}, )" + s40),
         "t.json: piece 1: type: expected road before and after a gap"},
        {track(s40 + R"(, {"type": "gap", "length": 10}, {"type": "gap", "length": 10}, )" + s40),
         "t.json: piece 2: type: expected road before and after a gap"},
        {track(manyPickups), "t.json: nitro: expected at most 20 pickups, found 21"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.text), c.error) << c.text;
}

// A folder of valid one-piece tracks, one for each level of both modes, removed again when the
// fixture goes out of scope, even if a failed assertion leaves the test early. The process id
// keeps parallel test runs apart, but two of these alive in one process would share the folder,
// and the first destroyed would delete the other's files.
struct TrackFolder {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("rr-tracks-" + std::to_string(::getpid()));

    TrackFolder() {
        const std::string good = track(R"({"type": "straight", "length": 40})");
        for (TrackMode mode : {TrackMode::Stunt, TrackMode::Impossible})
            for (int level = 0; level < TrackLibrary::levelsPerMode; ++level)
                write(TrackLibrary::fileOf(mode, level), good);
    }
    ~TrackFolder() { std::filesystem::remove_all(root); }

    // Creates the mode's folder first, since an output stream doesn't create directories. Writing
    // an existing file replaces its content, and the temporary stream closes at the end of the
    // statement, so the text is on disk before a load reads it.
    void write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }
};

// The steps build on one folder: a good load first, then a broken file, then the same file
// missing.
TEST(TrackLibrary, LoadsBothModesInLevelOrderAndStopsAtTheFirstBrokenFile) {
    TrackFolder folder;
    folder.write("impossible/07.json",
                 track(R"({"type": "straight", "length": 40})", R"("sky": "night", )"));
    const TrackLibrary library = TrackLibrary::load(folder.root);
    ASSERT_EQ(library.all(TrackMode::Impossible).size(), 20u);
    // Levels count from 0 but files from 01, so index 6 is 07.json. The stunt level at the same
    // index keeps the default sky, which shows that the modes aren't mixed up.
    EXPECT_EQ(library.find(TrackMode::Impossible, 6)->sky, "night");
    EXPECT_EQ(library.find(TrackMode::Stunt, 6)->sky, "day");
    EXPECT_EQ(library.find(TrackMode::Stunt, 20), nullptr);
    EXPECT_EQ(library.find(TrackMode::Stunt, -1), nullptr);
    EXPECT_EQ(TrackLibrary::fileOf(TrackMode::Stunt, 0), "stunt/01.json");
    EXPECT_EQ(TrackLibrary::fileOf(TrackMode::Impossible, 19), "impossible/20.json");

    // The curve has no radius, so the error should name piece 2 and that field.
    folder.write("stunt/12.json", track(R"({"type": "straight", "length": 40},
                                          {"type": "curve", "turn": "left", "angle": 90})"));
    const std::string bad = (folder.root / "stunt/12.json").string();
    // The inner catch checks the message and rethrows, so that EXPECT_THROW still sees the
    // exception; if loading succeeds, nothing is thrown and the check fails.
    EXPECT_THROW(
        {
            try {
                TrackLibrary::load(folder.root);
            } catch (const TrackError& e) {
                EXPECT_EQ(e.what(), bad + ": piece 2: radius: expected a number from 10 to 300");
                throw;
            }
        },
        TrackError);

    // Deleting the file also takes away the broken curve, so the same path now has to be reported
    // as missing.
    std::filesystem::remove(folder.root / "stunt/12.json");
    EXPECT_THROW(
        {
            try {
                TrackLibrary::load(folder.root);
            } catch (const TrackError& e) {
                EXPECT_EQ(e.what(), bad + ": expected a track file (it does not exist)");
                throw;
            }
        },
        TrackError);
}

// A track file that doesn't parse makes the load throw, which fails this test with no assertion
// needed.
TEST(TrackLibrary, TheShippedTracksAllLoad) {
    const TrackLibrary library =
        TrackLibrary::load(std::filesystem::path(RR_SOURCE_DIR) / "data" / "tracks");
    for (TrackMode mode : {TrackMode::Stunt, TrackMode::Impossible})
        for (const auto& t : library.all(mode))
            EXPECT_LE(t->nitroCount(), 20) << t->file;
}

} // namespace
} // namespace rr
