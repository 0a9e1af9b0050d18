#pragma once

#include <cstdint>
#include <map>

struct _SDL_GameController;
union SDL_Event;

namespace rr {

class Gamepads;

// The game controllers SDL sees: opens each one as it is plugged in (and those plugged in at
// start) and closes it when it goes, keeping the Gamepads record's list of pads. Their buttons
// and sticks reach the record through PlayerInput, as every input does.
class ControllerHub {
  public:
    ControllerHub() = default;
    ~ControllerHub();
    ControllerHub(const ControllerHub&) = delete;
    ControllerHub& operator=(const ControllerHub&) = delete;

    // Starts SDL's game controller support; false (one debug line) when there is none, which
    // leaves the game without pads but otherwise working.
    bool start();
    void stop();
    // Takes the plug-in and unplug events; true when a controller that was open went away.
    bool handle(const SDL_Event& event, Gamepads* pads);
    std::size_t open() const { return controllers.size(); }
    // SDL's axis reading as the record keeps it: -1..1.
    static float axisValue(std::int16_t raw);

  private:
    void add(int deviceIndex, Gamepads* pads);
    bool remove(std::int32_t instance, Gamepads* pads);

    std::map<std::int32_t, _SDL_GameController*> controllers;
    bool started = false;
};

} // namespace rr
