/*
 * Keeps SDL's game controllers open while they are plugged in and tells a Gamepads record as they
 * come and go. After start, handle sends plug-in events to add and unplug events to remove. Both
 * work on one map of open handles keyed by SDL's joystick instance id, the number the record is
 * given too. stop closes what is left and then shuts the support down; the destructor runs it as
 * well.
 */
#include "platform/window/ControllerHub.h"

#include "platform/app/Log.h"
#include "platform/input/Gamepads.h"

#include <SDL.h>

#include <algorithm>

namespace rr {

namespace {
// The record's buttons and axes are numbered as SDL numbers them.
static_assert(SDL_CONTROLLER_BUTTON_A == static_cast<int>(GamepadButton::South));
static_assert(SDL_CONTROLLER_BUTTON_Y == static_cast<int>(GamepadButton::North));
static_assert(SDL_CONTROLLER_BUTTON_START == static_cast<int>(GamepadButton::Start));
static_assert(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER ==
              static_cast<int>(GamepadButton::RightShoulder));
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT == static_cast<int>(GamepadButton::DpadRight));
static_assert(SDL_CONTROLLER_AXIS_LEFTX == static_cast<int>(GamepadAxis::LeftX));
static_assert(SDL_CONTROLLER_AXIS_TRIGGERRIGHT == static_cast<int>(GamepadAxis::RightTrigger));

} // namespace

// The raw range is lopsided: 32767 gives exactly 1, but -32768 / 32767 is about -1.00003, which
// the max holds at -1.
float ControllerHub::axisValue(std::int16_t raw) {
    return std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
}

ControllerHub::~ControllerHub() {
    stop();
}

bool ControllerHub::start() {
    if (started)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::debug("no game controller support: ", SDL_GetError());
        return false;
    }
    started = true;
    // Pads already plugged in arrive as added events on the first poll.
    return true;
}

void ControllerHub::stop() {
    // Handles are closed while SDL's controller support is still up, so this loop stays ahead of
    // the quit below.
    for (auto& [id, controller] : controllers)
        SDL_GameControllerClose(controller);
    controllers.clear();
    // SDL counts the starts of a subsystem; the flag pairs one quit with one successful start, so
    // a second stop does nothing.
    if (started) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        started = false;
    }
}

void ControllerHub::add(int deviceIndex, Gamepads* pads) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::info("cannot open game controller ", deviceIndex, ": ", SDL_GetError());
        return;
    }
    // The device index is only a place in SDL's current list and shifts as pads come and go. The
    // instance id lasts as long as the connection.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (controllers.count(id)) {
        // Told twice about one pad (at start-up): keep the first handle.
        SDL_GameControllerClose(controller);
        return;
    }
    controllers[id] = controller;
    const char* name = SDL_GameControllerName(controller);
    Log::info("game controller connected: ", name ? name : "unnamed");
    if (pads)
        pads->connect(id, name ? name : "");
}

bool ControllerHub::remove(std::int32_t instance, Gamepads* pads) {
    auto it = controllers.find(instance);
    if (it == controllers.end())
        return false;
    SDL_GameControllerClose(it->second);
    controllers.erase(it);
    if (pads)
        pads->disconnect(instance);
    Log::info("game controller disconnected");
    return true;
}

bool ControllerHub::handle(const SDL_Event& event, Gamepads* pads) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // `which` changes meaning with the event: a device index here, an instance id in the
        // removal below.
        add(event.cdevice.which, pads);
        return false;
    case SDL_CONTROLLERDEVICEREMOVED:
        return remove(event.cdevice.which, pads);
    default:
        return false;
    }
}

} // namespace rr
