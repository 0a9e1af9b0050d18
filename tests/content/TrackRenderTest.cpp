#include "content/TrackBuilder.h"
#include "content/TrackLevel.h"
#include "content/TrackLibrary.h"
#include "content/TrackReader.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "tests/window/WindowFixture.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <filesystem>

namespace rr::test {
namespace {

using TrackRenderTest = WindowTest;

// Pixels in a box of the picture whose colour points the way of `hue` in colour space.
int pixelsOfHue(const Picture& shot, int x0, int y0, int x1, int y1, glm::vec3 hue) {
    const glm::vec3 want = glm::normalize(hue);
    int found = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb c = shot.at(x, y);
            const glm::vec3 got(c.r, c.g, c.b);
            if (glm::length(got) > 40.0f && glm::dot(glm::normalize(got), want) > 0.98f)
                ++found;
        }
    return found;
}

// The first stunt level from above its start pad: the road runs off into the sky, its blue
// sides under it, the start under a clear sky. With RR_TEST_SHOTS set the picture is kept.
TEST_F(TrackRenderTest, AFloatingTrackIsDrawnOverTheSky) {
    const TrackLibrary library =
        TrackLibrary::load(std::filesystem::path(RR_SOURCE_DIR) / "data" / "tracks");
    const auto track = library.find(TrackMode::Stunt, 0);
    ASSERT_TRUE(track);
    start([&](Scene& s) {
        PhysicsWorld::of(s.create("Physics").runtime());
        s.create("Environment").add<Environment>().sky = TrackBuilder::skyOf(*track);
        SceneObject& sun = s.create("Sun");
        sun.transform().setLocalEuler({50.0f, 30.0f, 0.0f});
        sun.add<Light>();
        s.create("Level1").add<TrackLevel>(track);
        SceneObject& eye = s.create("Main Camera");
        eye.transform().localPosition = {-14.0f, 12.0f, -22.0f};
        eye.transform().localRotation =
            glm::quatLookAtLH(glm::normalize(glm::vec3(8.0f, -9.0f, 60.0f)), glm::vec3(0, 1, 0));
        eye.add<Camera>();
    });
    const Picture shot = shoot();
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    // A blue sky fills the top of the picture, and the road's blue sides show below it.
    int sky = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 1280; ++x) {
            const Rgb c = shot.at(x, y);
            sky += c.b > 150 && c.b > c.r + 30;
        }
    EXPECT_GT(sky, 1280 * 120 * 9 / 10);
    EXPECT_GT(pixelsOfHue(shot, 0, 300, 1280, 720, track->sideColor), 2000);
    // The grey road surface: bright, with little colour of its own, across the lower middle.
    int road = 0;
    for (int y = 450; y < 720; y += 2)
        for (int x = 400; x < 880; x += 2) {
            const Rgb c = shot.at(x, y);
            road += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 25 && c.r > 60;
        }
    EXPECT_GT(road, 2500);
}

// From above: the hurdle arms in their orange, the speed-up pad green and the slow-down pad red,
// each where the track puts it.
TEST_F(TrackRenderTest, HurdlesAndZonesShowInTheirColours) {
    const auto track = std::make_shared<const Track>(TrackReader::parse(R"({"name": "Zones",
        "pieces": [{"type": "straight", "length": 20},
                   {"type": "hurdle", "length": 20, "speed": 2},
                   {"type": "speedup", "length": 12}, {"type": "straight", "length": 8},
                   {"type": "slowdown", "length": 12}, {"type": "straight", "length": 20}]})",
                                                                        "zones.json"));
    start([&](Scene& s) {
        PhysicsWorld::of(s.create("Physics").runtime());
        s.create("Environment").add<Environment>();
        SceneObject& sun = s.create("Sun");
        sun.transform().setLocalEuler({60.0f, 20.0f, 0.0f});
        sun.add<Light>();
        s.create("Level1").add<TrackLevel>(track);
        SceneObject& eye = s.create("Main Camera");
        eye.transform().localPosition = {0.0f, 45.0f, 50.0f};
        eye.transform().localRotation = glm::quatLookAtLH(glm::vec3(0, -1, 0), glm::vec3(0, 0, 1));
        eye.add<Camera>();
    });
    const Picture shot = shoot();
    ASSERT_EQ(shot.width, 1280);
    // Looking straight down from 45 m, a metre of road is about 13.7 pixels; the picture's
    // middle is 50 m along the road, which runs up the picture. The hurdle is at 42 m, the
    // speed-up pad at 58 m and the slow-down pad at 78 m, half of it in the picture. The pads
    // are looked for inside the red kerbs.
    auto row = [](float along) { return static_cast<int>(360.0f - (along - 50.0f) * 13.7f); };
    EXPECT_GT(pixelsOfHue(shot, 500, row(42) - 40, 780, row(42) + 40, {1.0f, 0.45f, 0.05f}), 150);
    EXPECT_GT(pixelsOfHue(shot, 600, row(58) - 40, 680, row(58) + 40, {0.1f, 1.0f, 0.35f}), 2000);
    EXPECT_GT(pixelsOfHue(shot, 600, 0, 680, 40, {1.0f, 0.2f, 0.15f}), 1000);
    EXPECT_EQ(pixelsOfHue(shot, 600, row(42) - 40, 680, row(42) + 40, {0.1f, 1.0f, 0.35f}), 0);
}

} // namespace
} // namespace rr::test
