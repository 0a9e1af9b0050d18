#pragma once

#include "platform/ads/AdMobSdk.h"
#include "platform/ads/SimulatedNetwork.h"
#include "platform/ui/Widget.h"

namespace rr {

// The desktop build's AdMob: interstitials load in real time and come back loaded, with "No
// fill" or with an error (failed-to-load); a shown interstitial opens the full-screen overlay
// and tells opened, then closing and closed as it leaves. Banners load the same way and draw
// a strip of their size at their position above every scene. Left-application is never told:
// the simulated ad has nothing to click through to.
class SimulatedAdMob : public AdMobSdk, public SimulatedNetwork {
  public:
    SimulatedAdMob(std::shared_ptr<AdSimulator> simulator, SimulatedNetworkSettings settings);

    std::unique_ptr<AdMobInterstitial> createInterstitial(const std::string& unitId) override;
    std::unique_ptr<AdMobBannerView> createBanner(const std::string& unitId, AdMobAdSize size,
                                                  AdMobAdPosition position) override;

    std::size_t interstitialsCreated() const { return interstitials; }
    std::size_t bannersCreated() const { return banners; }
    // Where a banner of this size and position sits in the 1280x720 reference frame.
    static UiRect bannerRect(AdMobAdSize size, AdMobAdPosition position);

  private:
    friend class SimulatedAdMobInterstitial;
    friend class SimulatedAdMobBanner;
    std::size_t interstitials = 0;
    std::size_t banners = 0;
};

} // namespace rr
