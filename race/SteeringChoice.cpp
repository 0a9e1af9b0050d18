/*
 * Applies a steering choice in three places: the stored value, the buttons left active and the two
 * steering flags in VehicleSettings. The pause menu goes through choose, which writes the store
 * first; a scene start goes through restore, which writes nothing to it. Both set the flags
 * through steer.
 */
#include "race/SteeringChoice.h"

#include "platform/audio/AudioMixer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/vehicle/VehicleSettings.h"
#include "shell/ProgressStore.h"

namespace rr {

namespace {

void show(const Ref<SceneObject>& target, bool shown) {
    if (SceneObject* o = target.get())
        o->setActive(shown);
}

void unpauseAudio(Runtime& runtime) {
    if (AudioMixer* mixer = runtime.service<AudioMixer>())
        mixer->setPaused(false);
}

} // namespace

void SteeringChoice::choose(Runtime& runtime, ProgressStore* store, Way way) const {
    if (store)
        store->setInt(keys::CarControl, static_cast<int>(way));
    switch (way) {
    case Way::Arrows:
        // Value 0 is one that restore accepts, so its result can be dropped here.
        restore(runtime, static_cast<int>(way));
        break;
    case Way::Tilt:
        show(tilt, false);
        show(wheel, false);
        show(arrows, true);
        steer(runtime, true, false);
        break;
    case Way::Wheel:
        show(tilt, true);
        unpauseAudio(runtime);
        show(wheel, false);
        show(arrows, false);
        steer(runtime, false, true);
        break;
    }
}

bool SteeringChoice::restore(Runtime& runtime, int stored) const {
    if (stored == static_cast<int>(Way::Arrows)) {
        show(tilt, true);
        show(arrows, false);
        steer(runtime, false, false);
        return true;
    }
    if (stored == static_cast<int>(Way::Tilt)) {
        show(tilt, false);
        unpauseAudio(runtime);
        show(arrows, true);
        steer(runtime, true, false);
        return true;
    }
    // The wheel's 3 ends here too, with buttons and flags untouched, so the caller must pick a
    // fallback.
    return false;
}

// Both flags are written each time, which clears the previous way; both false means the arrows.
void SteeringChoice::steer(Runtime& runtime, bool byTilt, bool byWheel) {
    VehicleSettings& settings = VehicleSettings::of(runtime);
    settings.steerByTilt = byTilt;
    settings.steerByWheel = byWheel;
}

} // namespace rr
