/*
 * Runs one banner at a time for a test screen. Both show methods end in loadBanner, which discards
 * the current view, creates a new one and wires its callbacks to the status label; hiding and
 * destruction go through disposeBanner. The banner appears only when the load answers.
 */
#include "ads/AdViewScene.h"

#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"

namespace rr {

void AdViewScene::ShowBannerTop() {
    loadBanner(AudienceAdPosition::TOP);
}

void AdViewScene::ShowBannerBottom() {
    loadBanner(AudienceAdPosition::BOTTOM);
}

void AdViewScene::Hidebanner() {
    disposeBanner();
}

void AdViewScene::NextScene() {
    runtime().loadScene(nextScene);
}

void AdViewScene::onDestroy() {
    disposeBanner();
}

void AdViewScene::status(const std::string& text) {
    if (Label* label = statusLabel.get())
        label->text = text;
}

void AdViewScene::loadBanner(AudienceAdPosition position) {
    disposeBanner();
    AudienceSdk* sdk = runtime().service<AudienceSdk>();
    if (!sdk) {
        Log::warn("Audience: no SDK in this build; no banner");
        return;
    }
    adView = sdk->createAdView(placementId, AudienceAdSize::BANNER_HEIGHT_50);
    adView->registerWith(object());
    // The callbacks hold a Ref instead of a bare this, and do nothing once it is empty.
    const Ref<AdViewScene> self(this);
    AudienceBannerCallbacks c;
    // The position travels with the callback. The view is tested as well, because Hidebanner may
    // have emptied it before the load answered.
    c.didLoad = [self, position] {
        AdViewScene* scene = self.get();
        if (!scene || !scene->adView)
            return;
        scene->adView->show(position);
        scene->status(std::string("Banner loaded and is ") +
                      (scene->adView->isValid() ? "valid" : "invalid") + ".");
    };
    c.didFailWithError = [self](const std::string& error) {
        if (AdViewScene* scene = self.get())
            scene->status("Banner failed to load with error: " + error);
    };
    c.willLogImpression = [self] {
        if (AdViewScene* scene = self.get())
            scene->status("Banner logged impression.");
    };
    c.didClick = [self] {
        if (AdViewScene* scene = self.get())
            scene->status("Banner clicked.");
    };
    // Callbacks and the loading text come before loadAd, so an answer given during that call still
    // has the last word.
    adView->setCallbacks(std::move(c));
    status("Loading Banner...");
    adView->loadAd();
}

void AdViewScene::disposeBanner() {
    if (adView)
        adView->dispose();
    adView.reset();
}

} // namespace rr
