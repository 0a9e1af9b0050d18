#include "content/TrackDressing.h"
#include "content/LevelScenery.h"
#include "content/LevelTheme.h"
#include "content/TrackLayout.h"
#include "content/TrackLevel.h"
#include "content/TrackLibrary.h"
#include "content/TrackReader.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/Trigger.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>

namespace rr {
namespace {

using Sign = TrackDressing::Sign;

const TrackLibrary& library() {
    static const TrackLibrary all =
        TrackLibrary::load(std::filesystem::path(RR_SOURCE_DIR) / "data" / "tracks");
    return all;
}

template <class Visit> void eachLevel(Visit visit) {
    for (TrackMode mode : {TrackMode::Stunt, TrackMode::Impossible})
        for (int level = 0; level < TrackLibrary::levelsPerMode; ++level) {
            const auto track = library().find(mode, level);
            ASSERT_TRUE(track) << level;
            visit(*track, mode, level);
        }
}

// Every gap of every career track has warning boards on both edges before it, the nearest
// within reach of a driver's reaction, and every bend has chevrons on its outside starting
// before it.
TEST(TrackDressing, EveryGapIsWarnedOfAndEveryBendHasChevronsOnItsOutside) {
    int gaps = 0, bends = 0;
    eachLevel([&](const Track& track, TrackMode, int) {
        const TrackLayout layout = TrackLayout::of(track);
        const std::vector<Sign> signs = TrackDressing::signsOf(track, layout);
        for (std::size_t r = 0; r + 1 < layout.runs.size(); ++r) {
            const float gap = layout.runs[r].back().distance;
            ++gaps;
            for (float side : {-1.0f, 1.0f}) {
                bool warned = false;
                for (const Sign& s : signs)
                    warned |= s.kind == Sign::Kind::Gap && s.side == side && s.gapAt == gap &&
                              s.distance < gap &&
                              s.distance >= gap - TrackDressing::gapWarningNear - 0.5f;
                EXPECT_TRUE(warned) << track.file << ": the gap at " << gap << " m, side " << side;
            }
        }
        for (std::size_t i = 0; i < track.pieces.size(); ++i) {
            const TrackPiece& p = track.pieces[i];
            if (p.kind != TrackPiece::Kind::Curve && p.kind != TrackPiece::Kind::Banked)
                continue;
            ++bends;
            const float turn = p.angle > 0.0f ? 1.0f : -1.0f;
            bool before = false;
            for (const Sign& s : signs)
                before |= s.kind == Sign::Kind::Bend && s.turn == turn && s.side == -turn &&
                          s.distance < layout.pieceStarts[i];
            EXPECT_TRUE(before) << track.file << ": piece " << i + 1;
        }
    });
    // The careers have both, so the checks above checked something.
    EXPECT_GT(gaps, 20);
    EXPECT_GT(bends, 20);
}

// A board stands off the road, beside the edge it is on, not in the car's way.
TEST(TrackDressing, BoardsStandBesideTheRoadNotOnIt) {
    eachLevel([&](const Track& track, TrackMode, int) {
        const TrackLayout layout = TrackLayout::of(track);
        for (const Sign& s : TrackDressing::signsOf(track, layout)) {
            float nearest = 1e9f;
            for (const TrackLayout::Run& run : layout.runs)
                for (const TrackLayout::Section& c : run) {
                    const glm::vec3 off = s.at - c.middle;
                    const float across = std::abs(glm::dot(off, c.right()));
                    const float along = std::abs(glm::dot(off, glm::cross(c.right(), {0, 1, 0})));
                    if (along < 1.0f)
                        nearest = std::min(nearest, across - 0.5f * c.width);
                }
            EXPECT_GT(nearest, 0.3f) << track.file << " at " << s.distance << " m";
        }
    });
}

std::shared_ptr<const Track> jumpAndBend(const char* file) {
    return std::make_shared<const Track>(TrackReader::parse(R"({"name": "Jump", "sky": "night",
        "pieces": [{"type": "straight", "length": 60},
        {"type": "ramp", "length": 16, "rise": 2, "lip": true},
        {"type": "gap", "length": 12, "rise": -1},
        {"type": "curve", "turn": "left", "angle": 90, "radius": 40},
        {"type": "straight", "length": 30, "nitro": true}]})",
                                                            file));
}

void eachBelow(const SceneObject& o, const std::function<void(const SceneObject&)>& visit) {
    visit(o);
    for (const auto& child : o.children())
        eachBelow(*child, visit);
}

// The dressing and the scenery are looks only: nothing of them collides or triggers, so the
// race drives exactly as on the bare track.
TEST(TrackDressing, TheDressingAndTheSceneryHaveNoColliders) {
    Runtime rt;
    PhysicsWorld::of(rt);
    SceneObject& level = rt.activeScene().create("Level1");
    level.add<TrackLevel>(jumpAndBend("stunt/06.json"));
    int looks = 0;
    for (const char* name : {"Dressing", "Scenery"}) {
        const SceneObject* part = nullptr;
        for (const auto& child : level.children())
            if (child->name() == name)
                part = child.get();
        ASSERT_NE(part, nullptr) << name;
        eachBelow(*part, [&](const SceneObject& o) {
            EXPECT_EQ(o.get<Collider>(), nullptr) << o.name();
            EXPECT_EQ(o.get<Trigger>(), nullptr) << o.name();
            EXPECT_EQ(o.get<RigidBody>(), nullptr) << o.name();
            if (const MeshRenderer* r = o.get<MeshRenderer>()) {
                ASSERT_TRUE(r->mesh && r->mesh->valid()) << o.name();
                EXPECT_EQ(r->mesh->submeshes.size(), r->materials.size()) << o.name();
                ++looks;
            }
        });
    }
    EXPECT_GE(looks, 1);
}

// Every stretch of every career track's dressing draws in two calls at most, both from the
// signs' texture, and each corner reads it within the columns of the atlas: a u outside 0..1
// would wrap onto another colour.
TEST(TrackDressing, EachStretchDrawsWithTwoMaterialsOfTheSignsTexture) {
    int stretches = 0;
    eachLevel([&](const Track& track, TrackMode, int level) {
        Runtime rt;
        SceneObject& root = rt.activeScene().create("Level");
        TrackDressing::build(root, track, TrackLayout::of(track));
        ASSERT_EQ(root.children().size(), 1u) << level;
        eachBelow(*root.children().front(), [&](const SceneObject& o) {
            const MeshRenderer* r = o.get<MeshRenderer>();
            if (!r)
                return;
            ++stretches;
            EXPECT_LE(r->materials.size(), 2u) << track.file << " " << o.name();
            for (const auto& m : r->materials)
                EXPECT_EQ(m->texture, ProceduralTexture::Signs) << track.file << " " << m->name;
            for (const glm::vec2& uv : r->mesh->uvs)
                ASSERT_TRUE(uv.x >= 0.0f && uv.x <= 1.0f) << track.file << " " << o.name();
        });
    });
    EXPECT_GT(stretches, 80);
}

// Shown, a level gives the scene its time of day, its light and the far world of its theme.
TEST(TrackDressing, AShownLevelGivesTheSceneItsSkyLightAndHorizon) {
    Runtime rt;
    PhysicsWorld::of(rt);
    Environment& env = rt.activeScene().create("Environment").add<Environment>();
    Light& sun = rt.activeScene().create("Sun").add<Light>();
    rt.activeScene().create("Level6").add<TrackLevel>(jumpAndBend("stunt/06.json"));
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(env.sky.name, "night");
    EXPECT_TRUE(env.sky.landBelow);
    EXPECT_LT(sun.intensity, 1.0f);
    ASSERT_TRUE(env.sky.backdrop);
    const SkyBackdrop& far = *env.sky.backdrop;
    EXPECT_GT(far.directions.size(), 300u);
    EXPECT_EQ(far.directions.size() % 3, 0u);
    EXPECT_EQ(far.colors.size(), far.directions.size());
    // Stars over a night sea: some of it well above the horizon, the islands below it.
    int above = 0, below = 0;
    for (const glm::vec3& d : far.directions) {
        above += d.y > 0.3f * glm::length(d);
        below += d.y < 0.0f;
    }
    EXPECT_GT(above, 100);
    EXPECT_GT(below, 100);
}

// Themes take turns: no two neighbouring levels of a career share one, both careers see every
// theme, and the sky is the one the track file names.
TEST(LevelTheme, NeighbouringLevelsLiveInDifferentWorldsUnderTheirOwnSky) {
    std::set<LevelTheme::Kind> seen[2];
    eachLevel([&](const Track& track, TrackMode mode, int level) {
        const LevelTheme theme = LevelTheme::of(track);
        EXPECT_EQ(LevelTheme::levelIndexOf(track), level) << track.file;
        EXPECT_EQ(theme.sky.name, track.sky) << track.file;
        seen[mode == TrackMode::Impossible].insert(theme.kind);
        if (level > 0) {
            const auto before = library().find(mode, level - 1);
            EXPECT_NE(LevelTheme::of(*before).kind, theme.kind) << track.file;
        }
    });
    EXPECT_EQ(seen[0].size(), static_cast<std::size_t>(LevelTheme::kinds));
    EXPECT_EQ(seen[1].size(), static_cast<std::size_t>(LevelTheme::kinds));
    // A track from nowhere is a practice straight: the first world.
    Track loose;
    EXPECT_EQ(LevelTheme::levelIndexOf(loose), 0);
    loose.file = "tracks/x99999999999.json";
    EXPECT_EQ(LevelTheme::levelIndexOf(loose), 0);
}

} // namespace
} // namespace rr
