#pragma once

#include "platform/ads/AudienceSdk.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"
#include "shell/SceneId.h"

#include <memory>
#include <string>

namespace rr {

class Label;

// The banner test scene: loads an Audience banner for its own placement and reports every step
// in its status label.
class AdViewScene : public Script {
  public:
    static constexpr std::string_view nextScene = SceneId::NativeBannerAdScene.name;

    Ref<Label> statusLabel;
    // The test scene's own banner placement, set by the scene from the settings; never shown.
    std::string placementId;

    void ShowBannerTop();
    void ShowBannerBottom();
    void Hidebanner();
    void NextScene();

    bool hasBanner() const { return adView != nullptr; }

    void onDestroy() override;

  private:
    void loadBanner(AudienceAdPosition position);
    void disposeBanner();
    void status(const std::string& text);

    std::unique_ptr<AudienceAdView> adView;
};

} // namespace rr
