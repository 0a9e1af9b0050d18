#pragma once

#include "platform/audio/AudioClip.h"

namespace rr {

// The car's engine as seamless loops. At pitch 1 it is a four-cylinder a little above idle; the
// car's sound raises the pitch with its revs (EngineRevs), which raises the firing rate and the
// exhaust note together, as revs do. "engine" is the engine pulling, with the cracks of its
// firings open; "engineCoast" the same engine off the throttle, dull and soft, so a crossfade
// between them by the load changes the timbre as a real engine's does.
class EngineClip {
  public:
    static constexpr double loopSeconds = 1.0;
    // Firings per second at pitch 1; a whole number, so the loop holds whole firing cycles.
    static constexpr int firingHertz = 44;

    static ClipPtr make();
    static ClipPtr makeCoast();
};

} // namespace rr
