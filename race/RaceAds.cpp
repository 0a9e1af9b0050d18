/*
 * Passes each ad request on to the ad manager or the Audience manager, looked up through the
 * runtime at every call. Nothing is kept between calls, so a request made while the manager is
 * null is dropped.
 */
#include "race/RaceAds.h"

#include "ads/AdManager.h"
#include "ads/FBManager.h"

namespace rr {

void RaceAds::request(Runtime& runtime, AdSequenceId sequence) {
    if (AdManager* ads = AdManager::Instance(runtime))
        ads->ShowSequence(sequence);
}

void RaceAds::showBanner(Runtime& runtime) {
    if (AdManager* ads = AdManager::Instance(runtime))
        ads->ShowBanner();
}

void RaceAds::showAudienceBanner(Runtime& runtime) {
    if (FBManager* fb = FBManager::Instance(runtime))
        fb->ShowBanner(AudienceAdPosition::BOTTOM);
}

void RaceAds::hideAudienceBanner(Runtime& runtime) {
    if (FBManager* fb = FBManager::Instance(runtime))
        fb->HideBanner();
}

} // namespace rr
