#pragma once

#include "AdManagerFixture.h"
#include "FakeAudienceSdk.h"

#include "ads/FBManager.h"

#include <functional>
#include <vector>

namespace rr::testing {

inline const char* const audienceBanner = "fb-banner-placement-0001";
inline const char* const audienceInterstitial = "fb-interstitial-placement-0002";
inline const char* const audienceRewarded = "fb-rewarded-placement-0003";

// Holds the fake Audience network ahead of the runtime, so that it outlives every script.
struct AudienceSdkHolder {
    FakeAudienceSdk audience;
};

// AdManagerTest's runtime and fakes with the fake Audience network provided, and a scene "FB"
// holding an AdManager and an FBManager. The manager's sequences 0 to 3 take no launch skip:
// 0 shows Chartboost and 3 the video network, so a fall-back is seen in the show ledger.
class AudienceTest : public AudienceSdkHolder, public AdManagerTest {
  protected:
    AudienceTest() {
        rt.provide<AudienceSdk>(&audience);
        rt.catalogue().add("FB", [this](Scene& scene) {
            AdManager& ads = scene.create("AdManager").add<AdManager>();
            ads.adSequences = fallbackTable();
            FBManager& fb = scene.create("FBManager").add<FBManager>();
            fb.BannerID = audienceBanner;
            fb.InitID = audienceInterstitial;
            fb.RewardedID = audienceRewarded;
            fb.isRewardedUsed = rewardedUsed;
            if (extra)
                extra(scene);
        });
    }

    static std::vector<AdSequence> fallbackTable() {
        using N = AdNetwork;
        return {{{N::CHARTBOOST}, N::EMPTY, false},
                {{N::CHARTBOOST}, N::EMPTY, false},
                {{N::CHARTBOOST}, N::EMPTY, false},
                {{N::VIDEOADS}, N::EMPTY, false},
                {{N::VIDEOADSREWARDEDVIDEO}, N::EMPTY, false}};
    }

    FBManager& startAudience(bool rewarded = false) {
        rewardedUsed = rewarded;
        rt.startWith("FB");
        rt.frame(step);
        FBManager* fb = FBManager::Instance(rt);
        EXPECT_NE(fb, nullptr);
        return *fb;
    }

    // Game frames at the fixed step for that much unscaled time.
    void runFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / step + 0.5); ++i)
            rt.frame(step);
    }

    bool rewardedUsed = false;
    std::function<void(Scene&)> extra;
};

} // namespace rr::testing
