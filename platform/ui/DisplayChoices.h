#pragma once

#include <array>
#include <cstdint>

namespace rr {

// What the player chose for the screen in the settings: full screen or a window, and the size
// of the text (100, 125 or 150 percent of the size each widget asks for). The game's pages set
// them; the window applies them, remembers them with its size, and reports back what it is
// (F11 toggles full screen from anywhere). Headless nothing applies them and they last for
// the run. Each change counts up revision(), so each side sees what the other changed.
class DisplayChoices {
  public:
    static constexpr std::array<int, 3> textPercents{100, 125, 150};

    bool fullscreen() const { return full; }
    void setFullscreen(bool on);
    int textPercent() const { return percent; }
    // A size that is not one of textPercents takes the nearest one.
    void setTextPercent(int wanted);
    float textScale() const { return static_cast<float>(percent) / 100.0f; }
    static int nearestTextPercent(int wanted);
    std::uint64_t revision() const { return changes; }

  private:
    bool full = false;
    int percent = 100;
    std::uint64_t changes = 0;
};

} // namespace rr
