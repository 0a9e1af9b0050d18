#pragma once

#include <string>

namespace rr {

class Game;

// What the browser page's tools (the browser test, tools/web-shot) ask a running game, as JSON
// text: they see the game only through the page, so they ask where a button is before a finger
// goes there, and read back what the player would see. Nothing here changes the game.
class PageProbe {
  public:
    // {"scene": the active scene, "coins": the stored coins, "driving": null or {"throttle",
    //  "brake", "steer", "speed"} of the player's car as its controls ask now, "showroom": null
    //  or {"fromStand"} of the garage's shown car, in metres from the turntable's middle}
    static std::string state(Game& game);
    // {"x", "y"}: the middle of the first button of that name a finger could reach now, in the
    // 1280x720 reference frame; null when there is none.
    static std::string buttonMiddle(Game& game, const std::string& name);
};

} // namespace rr
