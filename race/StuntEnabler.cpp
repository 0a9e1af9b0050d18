/*
 * Keeps the marker armed or disarmed: Enabler disarms it and schedules WaitMethod, which arms it
 * again after rearmSeconds.
 */
#include "race/StuntEnabler.h"

#include "platform/runtime/Runtime.h"

namespace rr {

StuntEnabler* StuntEnabler::instance(Runtime& runtime) {
    return runtime.instanceSlot<StuntEnabler>().get();
}

void StuntEnabler::onCreate() {
    runtime().instanceSlot<StuntEnabler>() = Ref<StuntEnabler>(this);
    isEnable = true;
}

void StuntEnabler::Enabler() {
    // Calls while disarmed are dropped, so they neither restart nor stack the wait.
    if (!isEnable)
        return;
    isEnable = false;
    invoke(rearmSeconds, &StuntEnabler::WaitMethod);
}

void StuntEnabler::Disabler() {}

void StuntEnabler::WaitMethod() {
    isEnable = true;
    isDisable = true;
}

} // namespace rr
