#pragma once

#include "platform/runtime/Script.h"

#include <string>

namespace rr {

// The race time on its label while the player drives, "1 : 05.3": the race controller's timer,
// so it stands still in the pause and stops at the finish line with the time the results grade.
class RaceClock : public Script {
  public:
    void onStart() override { show(); }
    void onFrame() override { show(); }

    // Minutes, " : ", seconds with two digits and tenths, each cut down rather than rounded so
    // the clock never shows a second it has not reached.
    static std::string text(float seconds);

  private:
    void show();
};

} // namespace rr
