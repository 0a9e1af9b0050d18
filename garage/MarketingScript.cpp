#include "garage/MarketingScript.h"

#include "ads/ReleaseDate.h"
#include "platform/app/Log.h"
#include "platform/runtime/SceneObject.h"

namespace rr {

void MarketingScript::onCreate() {
    const auto midnight = ReleaseDate::localMidnight(Day, Month, Year);
    if (!midnight) {
        // No such day: the icons wait, rather than appearing on a date nobody chose.
        Log::warn("marketing icons: ", Day, "/", Month, "/", Year, " is not a date");
        releaseDate = Clock::time_point::max();
        return;
    }
    releaseDate = *midnight;
    if (releaseDate > Clock::now())
        return;
    for (const Ref<SceneObject>& icon : marketingICONS)
        if (SceneObject* live = icon.get())
            live->setActive(true);
}

} // namespace rr
