#include "platform/audio/EngineRevs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rr {
namespace {

constexpr float frame = 1.0f / 60.0f;

EngineRevs settled(float kmh, float throttle) {
    EngineRevs engine;
    for (int i = 0; i < 120; ++i)
        engine.update(kmh, throttle, frame);
    return engine;
}

TEST(EngineRevs, IdlesAtRestAndRevsFreelyOnTheThrottle) {
    const EngineRevs idle = settled(0.0f, 0.0f);
    EXPECT_NEAR(idle.revs(), EngineRevs::idleRevs, 1e-3f);
    EXPECT_EQ(idle.gear(), 1);
    EXPECT_NEAR(idle.load(), 0.0f, 1e-3f);
    const EngineRevs revved = settled(0.0f, 1.0f);
    EXPECT_GT(revved.revs(), 0.6f);
    EXPECT_NEAR(revved.load(), 1.0f, 1e-3f);
    EXPECT_GT(revved.pitch(), idle.pitch() * 1.5f);
    // Nothing that is not a number moves the needle off idle.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const EngineRevs odd = settled(nan, nan);
    EXPECT_NEAR(odd.revs(), EngineRevs::idleRevs, 1e-3f);
    EngineRevs stalled = settled(0.0f, 0.0f);
    stalled.update(50.0f, 1.0f, nan);
    EXPECT_NEAR(stalled.revs(), EngineRevs::idleRevs, 1e-3f);
}

TEST(EngineRevs, ClimbsThroughTheGearsWithADropAtEveryChangeUp) {
    EngineRevs engine;
    int changes = 0;
    float lastRevs = engine.revs();
    int lastGear = engine.gear();
    float largestDrop = 0.0f;
    // 0 to 260 km/h in about 13 s on a held throttle.
    for (float kmh = 0.0f; kmh < 260.0f; kmh += 20.0f * frame) {
        engine.update(kmh, 1.0f, frame);
        ASSERT_LE(engine.revs(), 1.0f);
        ASSERT_GE(engine.gear(), lastGear) << "changed down while speeding up at " << kmh;
        if (engine.gear() > lastGear)
            ++changes;
        largestDrop = std::max(largestDrop, lastRevs - engine.revs());
        lastRevs = engine.revs();
        lastGear = engine.gear();
    }
    EXPECT_EQ(engine.gear(), EngineRevs::gearCount);
    EXPECT_EQ(changes, EngineRevs::gearCount - 1);
    // A change up is heard: the revs fall by a good part of the band within a few frames.
    EXPECT_GT(largestDrop, 0.03f);
    // Slowing down again, the box changes back down to first.
    for (float kmh = 260.0f; kmh > 0.0f; kmh -= 30.0f * frame)
        engine.update(kmh, 0.0f, frame);
    EXPECT_EQ(engine.gear(), 1);
}

TEST(EngineRevs, TheThrottleRaisesTheRevsAtTheSameSpeed) {
    for (float kmh : {0.0f, 30.0f, 90.0f, 180.0f}) {
        SCOPED_TRACE(kmh);
        const EngineRevs coasting = settled(kmh, 0.0f);
        const EngineRevs pulling = settled(kmh, 1.0f);
        EXPECT_EQ(coasting.gear(), pulling.gear());
        EXPECT_GT(pulling.revs(), coasting.revs());
    }
}

} // namespace
} // namespace rr
