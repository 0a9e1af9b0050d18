/*
 * Each button looks the ad manager up anew when pressed and passes it a single call, so a press
 * with no manager only logs a warning.
 */
#include "ads/Testing.h"

#include "ads/AdManager.h"
#include "platform/app/Log.h"

namespace rr {

namespace {
AdManager* adManager(Runtime& runtime) {
    // Null is still returned after the warning, so callers must test the result.
    AdManager* ads = AdManager::Instance(runtime);
    if (!ads)
        Log::warn("ad test: no ad manager");
    return ads;
}
} // namespace

void Testing::ShowAd1() {
    if (AdManager* ads = adManager(runtime()))
        ads->ShowBanner();
}

void Testing::ShowAd2() {
    if (AdManager* ads = adManager(runtime()))
        ads->HideBanner();
}

void Testing::ShowAd3() {
    if (AdManager* ads = adManager(runtime()))
        ads->ShowSequence(AdSequenceId::Interruption);
}

void Testing::ShowAd4() {
    if (AdManager* ads = adManager(runtime()))
        ads->ShowSequence(AdSequenceId::ModeChoice);
}

} // namespace rr
