/*
 * Gives ad tests a small running game, with simulated networks whose answers come at known times.
 * The constructor registers the scenes, starts "Test", creates the networks on that runtime and
 * runs one frame; tests then move time on with runFor().
 */
#pragma once

#include "platform/ads/SimulatedAdNetworks.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rr::testing {

// Counts game frames, to see that an open ad suspends the game.
class FrameCounter : public Script {
  public:
    int frames = 0;
    void onFrame() override { ++frames; }
};

// Full fill and no failures make each load succeed after one second; a shown ad lasts two.
inline SimulatedNetworkSettings quickNetwork() {
    SimulatedNetworkSettings s;
    s.fill = 1.0;
    s.loadSeconds = 1.0;
    s.failureRate = 0.0;
    s.adSeconds = 2.0;
    return s;
}

// A runtime with one scene holding a frame counter, and the simulated networks provided to it.
class SimulatedAdsTest : public ::testing::Test {
  protected:
    static constexpr float step = 1.0f / 60.0f;

    explicit SimulatedAdsTest(std::uint64_t seed = 1) : rt(seed) {
        rt.catalogue().add("Test", [this](Scene& scene) {
            counter = &scene.create("Counter").add<FrameCounter>();
        });
        rt.catalogue().add("Other", [](Scene& scene) { scene.create("Nothing"); });
        rt.startWith("Test");
        SimulatedAdSettings settings;
        settings.admob = quickNetwork();
        settings.chartboost = quickNetwork();
        settings.videoads = quickNetwork();
        networks = std::make_unique<SimulatedAdNetworks>(rt, settings);
        rt.frame(step);
    }
    // The networks were built on rt, so they go first.
    ~SimulatedAdsTest() override { networks.reset(); }

    void runFor(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 1.1 seconds become 66.
        const int frames = static_cast<int>(seconds / step + 0.5);
        for (int i = 0; i < frames; ++i)
            rt.frame(step);
    }

    Runtime rt;
    Ref<FrameCounter> counter;
    std::unique_ptr<SimulatedAdNetworks> networks;
};

} // namespace rr::testing
