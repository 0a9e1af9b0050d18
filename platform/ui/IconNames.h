#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace rr {

// The pictures an Image or a Button can show (their `picture` field), drawn as vector shapes in
// the widget's colour and scaled to fit its rectangle with their shape kept, so the game needs
// no image files. Any other name draws nothing and is reported once.
struct IconNames {
    static constexpr std::string_view star = "star";
    static constexpr std::string_view starEmpty = "star-empty"; // an outline: a star not won
    static constexpr std::string_view coin = "coin";
    static constexpr std::string_view lock = "lock";
    static constexpr std::string_view arrowLeft = "arrow-left";
    static constexpr std::string_view arrowRight = "arrow-right";
    static constexpr std::string_view arrowUp = "arrow-up";
    static constexpr std::string_view arrowDown = "arrow-down";
    static constexpr std::string_view car = "car"; // side view, facing right
    static constexpr std::string_view steeringWheel = "steering-wheel";
    static constexpr std::string_view pedalThrottle = "pedal-throttle";
    static constexpr std::string_view pedalBrake = "pedal-brake";
    static constexpr std::string_view nitro = "nitro"; // a flame
    static constexpr std::string_view hand = "hand";   // the tutorial's pointing hand

    static constexpr std::array<std::string_view, 14> all{
        star, starEmpty, car,  steeringWheel, pedalThrottle, pedalBrake, nitro,
        hand, coin,      lock, arrowLeft,     arrowRight,    arrowUp,    arrowDown};

    static constexpr bool known(std::string_view name) {
        return std::find(all.begin(), all.end(), name) != all.end();
    }
};

} // namespace rr
