#pragma once

#include "platform/audio/AudioClip.h"

namespace rr {

// The car's engine as a seamless loop. At pitch 1 it is a four-cylinder a little above idle;
// the player's car raises the pitch with its speed (EnginePitch), which raises the firing rate
// and the exhaust note together, as revs do.
class EngineClip {
  public:
    static constexpr double loopSeconds = 1.0;
    // Firings per second at pitch 1; a whole number, so the loop holds whole firing cycles.
    static constexpr int firingHertz = 44;

    static ClipPtr make();
};

} // namespace rr
