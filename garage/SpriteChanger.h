#pragma once

#include "platform/runtime/Script.h"

#include <string>
#include <vector>

namespace rr {

// Gives a promotion icon a new picture at random every few seconds. Which icons do so, and how
// often, is told by the object's name: the first of the two promotion icons picks among seven
// pictures every 2 s, the second among four every 2.2 s; any other object keeps its picture.
class SpriteChanger : public Script {
  public:
    // Icon names (IconNames) the pictures are drawn from.
    std::vector<std::string> sprites;
    // The two promotion icons' object names, from the settings.
    std::string firstIcon;
    std::string secondIcon;

    void onCreate() override;

  private:
    // Delayed calls rather than a timed sequence, so an icon switched off and on again keeps
    // its rhythm: the loop lasts as long as the object.
    void changeAmongSeven();
    void changeAmongFour();
    void showRandom(int choices);
};

} // namespace rr
