/*
 * A missing ad manager skips only the ad request; the timed load of loaderScene starts either way.
 */
#include "shell/Splaash.h"

#include "ads/AdManager.h"
#include "platform/runtime/Runtime.h"

namespace rr {

void Splaash::onCreate() {
    if (AdManager* ads = AdManager::Instance(runtime()))
        ads->ShowSequence(AdSequenceId::Interruption);
    startSequence(loadLoader());
}

Sequence Splaash::loadLoader() {
    co_await realSeconds(2.0);
    runtime().loadSceneAsync(loaderScene);
}

} // namespace rr
