/*
 * Runs the decorative scripts in a small scene on a Runtime and checks what they change: a light's
 * intensity, a material's texture offset, which icons are active and which picture an image shows.
 * build() has to come first, because it fills in the pointers the test reads; tests that need time
 * to pass then run frames of a fixed step. The release date cases depend on the system's calendar
 * day instead.
 */
#include "garage/DrawGizmosScript.h"
#include "garage/LightBehaviorAuto.h"
#include "garage/MarketingScript.h"
#include "garage/ScrollTexture.h"
#include "garage/SpriteChanger.h"
#include "garage/mesh.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace rr;

namespace {

constexpr float step = 1.0f / 60.0f;

// One scene built by the test, run at the fixed step.
class DecorationTest : public ::testing::Test {
  protected:
    // The content has to have run by the time this returns: the tests pass lambdas that capture
    // their locals by reference, and use the pointers set there straight afterwards.
    void build(std::function<void(Scene&)> content) {
        rt.catalogue().add("Decorated", std::move(content));
        rt.startWith("Decorated");
    }
    void runFor(double seconds) {
        // Rounds to the nearest whole frame. As a float, step is slightly more than 1/60, so 2.0 /
        // step is just under 120 and would be cut to 119 without the 0.5.
        for (int i = 0; i < static_cast<int>(seconds / step + 0.5); ++i)
            rt.frame(step);
    }
    Runtime rt;
};

TEST_F(DecorationTest, ALightFollowsItsCurveAndStartsAgainAfterEachCycle) {
    Light* light = nullptr;
    build([&](Scene& s) {
        SceneObject& lamp = s.create("Lamp");
        light = &lamp.add<Light>();
        LightBehaviorAuto& glow = lamp.add<LightBehaviorAuto>();
        glow.LightCurve = AnimationCurve::linear(0, 0, 1, 1);
        // Spreads the curve's 0 to 1 over 2 s, so the intensity is half the seconds spent in the
        // cycle.
        glow.GraphScaleX = 2.0f;
        glow.GraphScaleY = 1.0f;
    });
    float last = -1.0f;
    int frame = 0;
    // Brightens over 2 s...
    for (; rt.clock().time() < 2.0; ++frame) {
        rt.frame(step);
        EXPECT_GE(light->intensity, last) << "frame " << frame;
        last = light->intensity;
    }
    EXPECT_NEAR(last, 1.0f, 0.01f);
    // ...the frame on which t passes 2 s still reads the curve's end, then a new cycle begins.
    rt.frame(step);
    EXPECT_FLOAT_EQ(light->intensity, 1.0f);
    rt.frame(step);
    // One step into the new cycle: (1/60) / 2 is about 0.0083.
    EXPECT_NEAR(light->intensity, step / 2.0f, 0.002f);
    runFor(1.0);
    EXPECT_NEAR(light->intensity, 0.5f, 0.02f);
}

TEST_F(DecorationTest, ALightsDivisorScalesItAndARestartBeginsTheCycleAgain) {
    Light* light = nullptr;
    build([&](Scene& s) {
        SceneObject& lamp = s.create("Lamp");
        light = &lamp.add<Light>();
        LightBehaviorAuto& glow = lamp.add<LightBehaviorAuto>();
        glow.LightCurve = AnimationCurve::linear(0, 0, 1, 1);
        glow.GraphScaleX = 4.0f;
        glow.GraphScaleY = 2.0f;
    });
    runFor(2.0);
    // 2 s into a 4 s cycle the curve reads 0.5, and GraphScaleY divides that by 2.
    EXPECT_NEAR(light->intensity, 0.25f, 0.01f);
    light->object().setActive(false);
    runFor(1.0);
    light->object().setActive(true);
    rt.frame(step);
    // A cycle that went on from where it stopped would give about 0.25 here.
    EXPECT_NEAR(light->intensity, 0.0f, 0.01f) << "switched on again: a new cycle";
}

TEST_F(DecorationTest, ATextureScrollsWithGameTime) {
    std::shared_ptr<Material> look = std::make_shared<Material>();
    bool bare = false;
    build([&](Scene& s) {
        SceneObject& sign = s.create("Sign");
        sign.add<MeshRenderer>().materials.push_back(look);
        ScrollTexture& scroll = sign.add<ScrollTexture>();
        scroll.m_XValue = 0.1f;
        scroll.m_YValue = 0.0f;
        // Without a renderer there is nothing to scroll, and nothing goes wrong.
        s.create("Bare").add<ScrollTexture>().m_XValue = 1.0f;
        s.create("Marker").add<mesh>();
        s.create("Gizmo").add<DrawGizmosScript>();
        bare = true;
    });
    ASSERT_TRUE(bare);
    runFor(10.0);
    EXPECT_NEAR(look->textureOffset.x, 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(look->textureOffset.y, 0.0f);
    // Slow motion slows the scroll too.
    rt.clock().setTimeScale(0.5f);
    runFor(2.0);
    // 2 s of frames at half speed make 1 s of game time, which adds 0.1. The offset runs on past 1
    // without wrapping.
    EXPECT_NEAR(look->textureOffset.x, 1.1f, 0.01f);
}

// The local calendar day `days` from today.
std::tm localDay(int days) {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() +
                                                               std::chrono::hours(24 * days));
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

// The release date is either an offset from today or a fixed day and month, where 0 means not set.
// An offset of -1 puts the release yesterday, so today is the day after it.
struct DateCase {
    const char* what;
    int daysFromToday; // ignored when day is set
    int day = 0;
    int month = 0;
    bool shows;
};

class MarketingDates : public DecorationTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(MarketingDates, IconsShowFromTheReleaseDayOn) {
    const DateCase& c = GetParam();
    const std::tm when = localDay(c.daysFromToday);
    SceneObject* first = nullptr;
    SceneObject* second = nullptr;
    build([&](Scene& s) {
        first = &s.create("NewGame1");
        second = &s.create("NewGame2");
        first->setActive(false);
        second->setActive(false);
        MarketingScript& gate = s.create("Marketing").add<MarketingScript>();
        gate.Day = c.day ? c.day : when.tm_mday;
        gate.Month = c.month ? c.month : when.tm_mon + 1;
        gate.Year = when.tm_year + 1900;
        gate.marketingICONS = {Ref<SceneObject>(first), Ref<SceneObject>(second)};
    });
    // The icons were switched off in the builder and the test runs no frame, so the gate must have
    // shown them by the time build() returned.
    EXPECT_EQ(first->activeSelf(), c.shows) << c.what;
    EXPECT_EQ(second->activeSelf(), c.shows) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Days, MarketingDates,
                         ::testing::Values(DateCase{"the release day itself", 0, 0, 0, true},
                                           DateCase{"the day after", -1, 0, 0, true},
                                           DateCase{"the day before", 1, 0, 0, false},
                                           DateCase{"no such day", 0, 31, 2, false}));

class SpriteChangerTest : public DecorationTest {
  protected:
    // Builds an icon of that name with `count` pictures "p0", "p1", ... and records every
    // picture it shows, with the time it changed.
    Image& icon(const std::string& name, int count) {
        Image* made = nullptr;
        build([&](Scene& s) {
            SceneObject& object = s.create(name);
            made = &object.add<Image>();
            made->picture = "start";
            SpriteChanger& changer = object.add<SpriteChanger>();
            for (int i = 0; i < count; ++i)
                changer.sprites.push_back("p" + std::to_string(i));
            // The object's own name decides what happens: PromoA draws as the first icon, PromoB
            // as the second, and another name leaves the picture alone.
            changer.firstIcon = "PromoA";
            changer.secondIcon = "PromoB";
        });
        return *made;
    }
};

TEST_F(SpriteChangerTest, TheFirstIconDrawsFromItsFirstSevenPicturesAtOnceAndEveryTwoSeconds) {
    Image& image = icon("PromoA", 10);
    EXPECT_NE(image.picture, "start") << "the first pick is at once";
    std::set<std::string> seen{image.picture};
    for (int i = 0; i < 40; ++i) {
        runFor(2.0);
        seen.insert(image.picture);
    }
    // p7 to p9 are in the list too, and must not turn up.
    EXPECT_EQ(seen, (std::set<std::string>{"p0", "p1", "p2", "p3", "p4", "p5", "p6"}));
}

TEST_F(SpriteChangerTest, TheSecondIconDrawsFromFourEveryTwoPointTwoSeconds) {
    Image& image = icon("PromoB", 7);
    std::set<std::string> seen{image.picture};
    for (int i = 0; i < 40; ++i) {
        runFor(2.2);
        seen.insert(image.picture);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"p0", "p1", "p2", "p3"}));
}

TEST_F(SpriteChangerTest, PicksLandOnTheIconsOwnPeriod) {
    // Each frame starts from a marker picture, so every pick shows, even one of the same picture.
    Image& image = icon("PromoB", 4);
    std::vector<double> picks;
    // This comes to 599 frames, just short of 10 s, and a fifth pick would be due at 11 s. The
    // pick made at once falls inside build(), before the loop, so it is not counted.
    for (int i = 0; i < static_cast<int>(10.0 / step); ++i) {
        image.picture = "marker";
        rt.frame(step);
        if (image.picture != "marker")
            picks.push_back(rt.clock().time());
    }
    ASSERT_EQ(picks.size(), 4u) << "at 2.2, 4.4, 6.6 and 8.8 s";
    // A pick can only land on a frame, so it may come up to one step late. The margin is the same
    // for the fourth pick as for the first, so lateness must not add up.
    for (std::size_t i = 0; i < picks.size(); ++i)
        EXPECT_NEAR(picks[i], 2.2 * static_cast<double>(i + 1), step + 1e-6);
}

TEST_F(SpriteChangerTest, AnyOtherNameKeepsItsPicture) {
    Image& image = icon("Promo9", 10);
    runFor(10.0);
    EXPECT_EQ(image.picture, "start");
}

// Two pictures are fewer than the seven the first icon may draw from, so the range has to shrink
// to the list's length or a pick would index past its end.
TEST_F(SpriteChangerTest, AShortListDrawsOnlyFromWhatItHas) {
    Image& image = icon("PromoA", 2);
    std::set<std::string> seen{image.picture};
    for (int i = 0; i < 20; ++i) {
        runFor(2.0);
        seen.insert(image.picture);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"p0", "p1"}));
}

} // namespace
