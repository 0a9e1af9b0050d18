#include "ads/RaceRewardDoubler.h"

#include "platform/runtime/Runtime.h"

namespace rr {

RaceRewardDoubler* RaceRewardDoubler::current(Runtime& runtime) {
    RaceRewardDoubler* race = runtime.instanceSlot<RaceRewardDoubler>().get();
    // An object already on its way out (its scene being left) counts as gone.
    return race && !race->object().destroyed() ? race : nullptr;
}

void RaceRewardDoubler::publishRewardDoubler() {
    runtime().instanceSlot<RaceRewardDoubler>() = this;
}

} // namespace rr
