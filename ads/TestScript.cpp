/*
 * Switches between two panels and runs a fixed series of ad calls. Both panel methods go through
 * setActive, which skips a null handle, so an unset panel does not keep the other from switching.
 */
#include "ads/TestScript.h"

#include "ads/FBManager.h"
#include "platform/app/Log.h"
#include "platform/runtime/SceneObject.h"

namespace rr {

namespace {
void setActive(const Ref<SceneObject>& panel, bool on) {
    if (SceneObject* object = panel.get())
        object->setActive(on);
}
} // namespace

void TestScript::Fun01() {
    setActive(panel01, true);
    setActive(panel02, false);
}

void TestScript::Fun02() {
    setActive(panel01, false);
    setActive(panel02, true);
}

void TestScript::Showads() {
    FBManager* fb = FBManager::Instance(runtime());
    if (!fb) {
        Log::warn("ad test: no Audience ad manager");
        return;
    }
    // No result is looked at between these calls.
    fb->ShowInterstitial();
    fb->ShowBanner(AudienceAdPosition::BOTTOM);
    fb->HideBanner();
    fb->ShowRewardedVideo();
}

} // namespace rr
