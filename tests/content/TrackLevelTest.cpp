#include "content/TrackLevel.h"
#include "content/LevelPlacement.h"
#include "content/TrackLayout.h"
#include "content/TrackLibrary.h"
#include "content/TrackReader.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Trigger.h"
#include "platform/runtime/Runtime.h"
#include "race/HurdleMover.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace rr {
namespace {

// A short track with one of every piece, two checkpoints and two pickups.
std::shared_ptr<const Track> everyPiece() {
    return std::make_shared<const Track>(TrackReader::parse(R"({"name": "All", "pieces": [
        {"type": "straight", "length": 40, "nitro": true},
        {"type": "ramp", "length": 16, "rise": 1, "lip": true},
        {"type": "gap", "length": 10, "rise": -1},
        {"type": "straight", "length": 60, "checkpoint": true},
        {"type": "curve", "turn": "left", "angle": 90, "radius": 40},
        {"type": "banked", "turn": "right", "angle": 90, "radius": 40, "bank": 15},
        {"type": "narrow", "length": 40, "width": 4},
        {"type": "hurdle", "length": 40, "speed": 3, "hurdles": 2},
        {"type": "speedup", "length": 10}, {"type": "slowdown", "length": 10},
        {"type": "stunt", "length": 10, "checkpoint": true, "nitro": true},
        {"type": "straight", "length": 30}]})",
                                                            "all.json"));
}

TEST(TrackLevel, ActivatingALevelBuildsItsNamedAndTaggedObjectsAtOnce) {
    Runtime rt;
    PhysicsWorld::of(rt);
    SceneObject& level = rt.activeScene().create("Level1");
    level.setActive(false);
    TrackLevel& track = level.add<TrackLevel>(everyPiece());
    EXPECT_FALSE(track.built());
    EXPECT_TRUE(level.children().empty());
    EXPECT_EQ(rt.findByName("SpawnPoint"), nullptr);

    level.setActive(true);
    EXPECT_TRUE(track.built());
    ASSERT_NE(rt.findByName("SpawnPoint"), nullptr);
    EXPECT_NE(rt.findWithTag("Finish"), nullptr);
    EXPECT_NE(rt.findWithTag("FinishCameraPos"), nullptr);
    EXPECT_EQ(rt.findAllWithTag("gameover").size(), 1u);
    EXPECT_EQ(rt.findAllWithTag("checkpoint").size(), 2u);
    EXPECT_EQ(rt.findAllWithTag("NOS").size(), 2u);
    EXPECT_EQ(rt.findAllWithTag("Enabler").size(), 1u);
    EXPECT_NE(rt.findByName("TriggerEnter"), nullptr);
    EXPECT_NE(rt.findByName("TriggerExit"), nullptr);
    // The nitro button alone answers to "NOS" by name.
    EXPECT_EQ(rt.findByName("NOS"), nullptr);
    EXPECT_EQ(rt.findObjectsOfType<HurdleMover>().size(), 4u); // two pairs of arms
    for (const char* tag : {"checkpoint", "NOS", "Finish", "gameover", "Enabler"})
        for (SceneObject* zone : rt.findAllWithTag(tag)) {
            ASSERT_NE(zone->get<Trigger>(), nullptr) << tag;
            EXPECT_TRUE(zone->get<Trigger>()->inWorld()) << tag;
        }

    // A second activation builds nothing more.
    const std::size_t children = level.children().size();
    level.setActive(false);
    level.setActive(true);
    EXPECT_EQ(level.children().size(), children);
}

TEST(TrackLayout, LaysTheLineFromTheSpawnPointOverTheGapsToBeyondTheFinish) {
    const auto track = everyPiece();
    const TrackLayout layout = TrackLayout::of(*track);
    ASSERT_EQ(layout.runs.size(), 2u); // the gap splits the road
    const DrivingLine& line = layout.line;
    EXPECT_NEAR(line.locate(layout.spawn.position).distance, layout.spawnDistance, 0.5f);
    EXPECT_NEAR(line.length(), layout.finishDistance + TrackLayout::runOut, 0.5f);
    // The pieces' lengths (the ramp and the gap a little longer for their slopes, the curves
    // radius times angle) and the start pad beyond the spawn point.
    EXPECT_NEAR(layout.raceLength(), 397.8f, 0.3f);

    // One nitro hint, where the road ends before the gap.
    int boosts = 0;
    for (const DrivingLine::Point& p : line.points())
        if (p.hint == DrivingLine::Hint::Boost) {
            ++boosts;
            EXPECT_NEAR(glm::length(p.position - layout.runs[0].back().middle),
                        TrackLayout::carHeight, 1e-3f);
        }
    EXPECT_EQ(boosts, 1);
    EXPECT_EQ(layout.pieceAt(0.0f), 0);
    EXPECT_EQ(layout.pieceAt(TrackLayout::startPad + 1.0f), 1);
    EXPECT_EQ(layout.pieceAt(layout.finishDistance + 1.0f), 13);

    // The two turns cancel out: the finish faces the way the start does, and the banked turn
    // leans into its turn (right edge lower) and is level again at its ends.
    float deepest = 0.0f;
    for (const auto& run : layout.runs)
        for (const auto& s : run)
            deepest = std::max(deepest, s.bank);
    EXPECT_NEAR(deepest, glm::radians(15.0f), 1e-3f);
    EXPECT_NEAR(layout.runs.back().back().heading, 0.0f, 1e-4f);
    EXPECT_EQ(layout.runs.back().back().bank, 0.0f);
}

TEST(LevelPlacement, PlacesTwentyInactiveLevelsOfTheModeInOrder) {
    const TrackLibrary library =
        TrackLibrary::load(std::filesystem::path(RR_SOURCE_DIR) / "data" / "tracks");
    Runtime rt;
    PhysicsWorld::of(rt);
    const auto levels = LevelPlacement::place(rt.activeScene(), library, TrackMode::Impossible);
    ASSERT_EQ(levels.size(), 20u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i]->name(), "Level" + std::to_string(i + 1));
        EXPECT_FALSE(levels[i]->activeSelf());
        EXPECT_EQ(&levels[i]->get<TrackLevel>()->track(),
                  library.find(TrackMode::Impossible, static_cast<int>(i)).get());
    }
    levels[4]->setActive(true);
    EXPECT_EQ(rt.findAllWithTag("gameover").size(), 1u);
    for (std::size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(levels[i]->get<TrackLevel>()->built(), i == 4);
}

// The arms turn by their speed for every 1/60 s of game time, whatever the frame rate, and
// not at all in a pause.
TEST(HurdleMover, TurnsByGameTimeNotByFrames) {
    const struct {
        float frameSeconds;
        float timeScale;
        float degreesAfterOneSecond;
    } cases[] = {{1.0f / 60.0f, 1.0f, 90.0f},
                 {1.0f / 30.0f, 1.0f, 90.0f},
                 {1.0f / 144.0f, 1.0f, 90.0f},
                 {1.0f / 60.0f, 0.0f, 0.0f},
                 {1.0f / 60.0f, 0.5f, 45.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameSeconds << " s frames, scale " << c.timeScale);
        Runtime rt;
        SceneObject& arms = rt.activeScene().create("Hurdle");
        arms.add<HurdleMover>().speed = 1.5f;
        rt.clock().setTimeScale(c.timeScale);
        const int frames = static_cast<int>(std::lround(1.0f / c.frameSeconds));
        for (int i = 0; i < frames; ++i)
            rt.frame(c.frameSeconds);
        const glm::vec3 nose = arms.transform().localRotation * glm::vec3(0, 0, 1);
        EXPECT_NEAR(glm::degrees(std::atan2(nose.x, nose.z)), c.degreesAfterOneSecond, 0.5f);
    }
}

} // namespace
} // namespace rr
