#pragma once

#include "platform/ads/AudienceSdk.h"
#include "platform/ads/SimulatedNetwork.h"
#include "platform/ui/Widget.h"

namespace rr {

// The desktop build's Audience network: interstitials and rewarded videos load in real time
// and come back loaded, with "No fill" or with an error; a shown one opens the full-screen
// overlay, logs its impression as it appears and tells closed as it leaves. A rewarded video
// watched to its end also tells the server's validation before the close; one that a script
// made fail never appears and tells that its screen was destroyed. Banners load the same way
// and, once shown, draw a strip of their size at their edge above every scene; an impression is
// logged after a second on screen (the usual viewability rule). Clicks are never told: the
// simulated ads have nothing to click through to.
class SimulatedAudience : public AudienceSdk, public SimulatedNetwork {
  public:
    // Real seconds a banner is on screen before its impression is logged.
    static constexpr double bannerImpressionSeconds = 1.0;

    SimulatedAudience(std::shared_ptr<AdSimulator> simulator, SimulatedNetworkSettings settings);

    std::unique_ptr<AudienceInterstitialAd>
    createInterstitial(const std::string& placementId) override;
    std::unique_ptr<AudienceRewardedVideoAd>
    createRewardedVideo(const std::string& placementId) override;
    std::unique_ptr<AudienceAdView> createAdView(const std::string& placementId,
                                                 AudienceAdSize size) override;

    bool showsRewardedVideos() const override { return true; }

    std::size_t interstitialsCreated() const { return interstitials; }
    std::size_t rewardedVideosCreated() const { return rewardedVideos; }
    std::size_t adViewsCreated() const { return adViews; }
    // Where a banner of this size sits at that edge in the 1280x720 reference frame.
    static UiRect bannerRect(AudienceAdSize size, AudienceAdPosition position);

  private:
    friend class SimulatedAudienceFullScreen;
    friend class SimulatedAudienceBanner;
    std::size_t interstitials = 0;
    std::size_t rewardedVideos = 0;
    std::size_t adViews = 0;
};

} // namespace rr
