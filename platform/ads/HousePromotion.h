#pragma once

#include "platform/ui/Widget.h"

#include <string>

namespace rr {

// One of the game's own promotions, which the simulated networks show where a phone would show
// a paid ad: a title, a line under it, the button-like call to play, a picture (a vector icon
// name) and the card's colour.
struct HousePromotion {
    std::string title;
    std::string line;
    std::string action = "PLAY NOW";
    std::string picture;
    UiColor color{0.15f, 0.45f, 0.9f, 1.0f};
};

} // namespace rr
