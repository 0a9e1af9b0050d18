#include "race/RaceClock.h"

#include "platform/runtime/SceneObject.h"
#include "platform/ui/Label.h"
#include "race/GamePlayController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rr {

std::string RaceClock::text(float seconds) {
    // Ten hours of racing is more than anyone drives; a store or clock gone wrong stays on it.
    constexpr long mostTenths = 10L * 3600L * 10L - 1L;
    long tenths = 0;
    if (std::isfinite(seconds) && seconds > 0.0f)
        tenths = std::min(mostTenths, static_cast<long>(std::floor(seconds * 10.0f)));
    char out[32];
    std::snprintf(out, sizeof out, "%ld : %02ld.%ld", tenths / 600, tenths / 10 % 60, tenths % 10);
    return out;
}

void RaceClock::show() {
    Label* label = object().get<Label>();
    const GamePlayController* race = GamePlayController::instance(runtime());
    if (label && race)
        label->text = text(race->timer);
}

} // namespace rr
