/*
 * Gathers what the player is pressing into one input record and hands it to the car. Button, key
 * and analog events only change stored state, which lasts until a matching release or
 * releaseAll(). Each frame onFrame() turns that state into a fresh record through read() and
 * overwrites the car's.
 */
#include "platform/vehicle/VehicleControls.h"

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace rr {

void VehicleControls::press(Pad pad) {
    pads[index(pad)] = true;
}

void VehicleControls::release(Pad pad) {
    pads[index(pad)] = false;
}

void VehicleControls::bind(Button& button, Pad pad) {
    buttons[index(pad)] = &button;
    // The button keeps these handlers, so they hold a Ref and check it at each press instead of
    // capturing this.
    Ref<VehicleControls> self(this);
    button.onPointerDown([self, pad] {
        if (VehicleControls* c = self.get())
            c->press(pad);
    });
    button.onPointerUp([self, pad] {
        if (VehicleControls* c = self.get())
            c->release(pad);
    });
}

void VehicleControls::setAnalog(float throttle, float brake, float steer) {
    analog.throttle = throttle;
    analog.brake = brake;
    analog.steer = steer;
    analog = analog.clamped();
}

void VehicleControls::boostDown() {
    boost = true;
    pressing = true;
}

void VehicleControls::boostUp() {
    boost = false;
    pressing = false;
}

void VehicleControls::releaseAll() {
    pads.fill(false);
    wheel = 0.0f;
    tilt = 0.0f;
    analog = {};
    boostUp();
}

VehicleInput VehicleControls::read() const {
    VehicleInput in;
    // A held pad outranks the trigger: with the trigger at 0.4 and the pad down, throttle is 1.
    in.throttle = held(Pad::Throttle) ? 1.0f : analog.throttle;
    in.brake = held(Pad::Brake) ? 1.0f : analog.brake;
    in.boost = boost;
    const VehicleSettings& settings = VehicleSettings::of(runtime());
    // Tilt wins if both switches are on. Both arrows held give 1 - 1 = 0, and the stick is not
    // consulted.
    if (settings.steerByTilt)
        in.steer = tilt;
    else if (settings.steerByWheel)
        in.steer = wheel;
    else if (held(Pad::Left) || held(Pad::Right))
        in.steer = (held(Pad::Right) ? 1.0f : 0.0f) - (held(Pad::Left) ? 1.0f : 0.0f);
    else
        in.steer = analog.steer;
    return in.clamped();
}

VehicleController* VehicleControls::target() const {
    if (VehicleController* chosen = car.get())
        return chosen;
    return VehicleController::findPlayer(runtime());
}

void VehicleControls::onFrame() {
    VehicleController* driven = target();
    if (driven && driven->inputSource == InputSource::Controls)
        driven->input = read();
}

void VehicleControls::onDisable() {
    releaseAll();
    VehicleController* driven = car.get();
    // No player lookup while the runtime is closing.
    if (!driven && !runtime().closing())
        driven = VehicleController::findPlayer(runtime());
    // The controller reads the record every tick, so the last input would otherwise keep driving
    // the car.
    if (driven && driven->inputSource == InputSource::Controls)
        driven->input = {};
}

} // namespace rr
