#pragma once

#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"

#include <chrono>
#include <vector>

namespace rr {

class SceneObject;

// Icons that appear from a release date on: at creation, if local midnight of Day/Month/Year
// has come, every icon is switched on; before it they stay as the scene set them.
class MarketingScript : public Script {
  public:
    using Clock = std::chrono::system_clock;

    std::vector<Ref<SceneObject>> marketingICONS;
    int Day = 1;
    int Month = 1;
    int Year = 2026;
    Clock::time_point releaseDate{};

    void onCreate() override;
};

} // namespace rr
