/*
 * These tests check where the ad banners sit and that panels keep out of the lower one's way. The
 * first draws a plain sky with a banner at the top and bottom edges and samples pixels of the
 * picture; the second feeds rectangles to the safe area calculation alone. Both rest on the same
 * band height, which the first test ties to the banner's own rectangle.
 */
#include "platform/ads/AdSimulator.h"
#include "platform/ads/SimulatedAdMob.h"
#include "platform/ads/SimulatedAudience.h"
#include "platform/ads/SimulatedBanner.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/SafeArea.h"
#include "tests/window/WindowFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace rr::test {
namespace {

using BannerPlacementTest = WindowTest;

// The banners are overlay widgets: drawn above the 3D world and the scene's widgets, where
// their networks put them.
TEST_F(BannerPlacementTest, BannersDrawAboveTheWorldAtTheirNetworksEdges) {
    start([](Scene& s) {
        Environment& env = s.create("Environment").add<Environment>();
        // One colour for the whole sky and no sun, so any world pixel is the same blue and the
        // dark strips stand out from it.
        env.sky.zenith = env.sky.horizon = env.sky.ground = {0.2f, 0.6f, 1.0f};
        env.sky.sunColor = glm::vec3(0.0f);
        s.create("Main Camera").add<Camera>();
    });
    const std::shared_ptr<AdSimulator> sim = AdSimulator::create(*runtime);
    const UiRect top = SimulatedAdMob::bannerRect(AdMobAdSize::SmartBanner, AdMobAdPosition::Top);
    const UiRect bottom =
        SimulatedAudience::bannerRect(AudienceAdSize::BANNER_HEIGHT_50, AudienceAdPosition::BOTTOM);
    const auto admob = SimulatedBanner::create(sim, "AdMob banner", top);
    const auto audience = SimulatedBanner::create(sim, "Audience banner", bottom);

    const Picture shot = shoot();
    auto strip = [](Rgb c) { return c.b < 80 && c.r < 80; };
    auto sky = [](Rgb c) { return c.b > 200 && c.r < 80; };
    EXPECT_TRUE(strip(shot.at(20, 10)));
    // Three pixels inside the edge and, next, three outside it: this fixes the banner's height
    // closely while leaving room for rounding.
    EXPECT_TRUE(strip(shot.at(20, static_cast<int>(top.height) - 3)));
    EXPECT_TRUE(sky(shot.at(20, static_cast<int>(top.height) + 3)));
    EXPECT_TRUE(sky(shot.at(20, 360)));
    EXPECT_TRUE(sky(shot.at(20, 720 - static_cast<int>(SafeArea::bottomBand) - 3)));
    EXPECT_TRUE(strip(shot.at(20, 720 - static_cast<int>(SafeArea::bottomBand) + 3)));
    // Near the right-hand corner, to show that the strip spans the full width.
    EXPECT_TRUE(strip(shot.at(1270, 715)));

    // The band the panels keep clear is the Audience banner's.
    EXPECT_FLOAT_EQ(bottom.y, Widget::referenceHeight - SafeArea::bottomBand);
    EXPECT_FLOAT_EQ(bottom.height, SafeArea::bottomBand);
    EXPECT_FLOAT_EQ(SafeArea::panels().height, bottom.y);
}

TEST(SafeArea, PanelsAreMovedUpOutOfTheBannerBand) {
    // The band starts at 620. A panel from 500 to 700 overlaps it by 80 and moves up to 420 with
    // its size kept. A full-screen panel has no room above, so its height is cut to 620 instead.
    const struct {
        UiRect in;
        UiRect out;
    } cases[] = {
        {{100, 100, 400, 200}, {100, 100, 400, 200}}, // clear already
        {{100, 500, 400, 200}, {100, 420, 400, 200}}, // overlapping: moved up
        {{0, 0, 1280, 720}, {0, 0, 1280, 620}},       // full screen: cut at the band
    };
    for (const auto& c : cases) {
        const UiRect r = SafeArea::keepClear(c.in);
        EXPECT_FLOAT_EQ(r.x, c.out.x);
        EXPECT_FLOAT_EQ(r.y, c.out.y);
        EXPECT_FLOAT_EQ(r.width, c.out.width);
        EXPECT_FLOAT_EQ(r.height, c.out.height);
    }
}

} // namespace
} // namespace rr::test
