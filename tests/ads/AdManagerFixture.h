#pragma once

#include "FakeAdSdks.h"

#include "ads/AdManager.h"
#include "platform/ads/AdEvents.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace rr::testing {

inline const char* const bannerUnit = "ca-app-pub-0000000000000000/1111111111";
inline const char* const interstitialUnit = "ca-app-pub-0000000000000000/2222222222";
inline const char* const chartboostApp = "cb-app-0001";
inline const char* const chartboostSignature = "cb-signature-secret-0002";
inline const char* const videoGame = "1000001";

// A runtime with the three fake SDKs and an AdEvents provided, and a "Test" scene holding one
// AdManager set up by the test. The fakes are declared first so they outlive the runtime.
class AdManagerTest : public ::testing::Test {
  protected:
    static constexpr float step = 1.0f / 60.0f;

    AdManagerTest() {
        rt.provide<AdMobSdk>(&admob);
        rt.provide<ChartboostSdk>(&chartboost);
        rt.provide<VideoAdsSdk>(&video);
        rt.provide<AdEvents>(&events);
        rt.catalogue().add("Test", [this](Scene& scene) {
            AdManager& manager = scene.create("AdManager").add<AdManager>();
            manager.aSAdmobBannerID = bannerUnit;
            manager.aSAdmobInterstitialID = interstitialUnit;
            manager.aSChartboostID = chartboostApp;
            manager.aSChartboostSignature = chartboostSignature;
            manager.aSVideoAdsID = videoGame;
            manager.adSequences = table;
            if (setup)
                setup(manager);
        });
        rt.catalogue().add("Other", [](Scene& scene) { scene.create("Nothing"); });
    }

    // Starts the test scene with this sequence table and returns its manager.
    AdManager& start(std::vector<AdSequence> sequences = {}) {
        table = std::move(sequences);
        rt.startWith("Test");
        rt.frame(step);
        AdManager* manager = AdManager::Instance(rt);
        EXPECT_NE(manager, nullptr);
        return *manager;
    }

    ShowLedger shows;
    FakeAdMobSdk admob{shows};
    FakeChartboostSdk chartboost{shows};
    FakeVideoAdsSdk video{shows};
    AdEvents events;
    std::vector<AdSequence> table;
    std::function<void(AdManager&)> setup;
    Runtime rt;
};

} // namespace rr::testing
