#pragma once

#include "platform/audio/AudioClip.h"

namespace rr {

// The menu music: short loops of four bars, each a bass line, a melody with an echo and drums.
// Notes that ring past the last bar wrap onto the first, so each loop repeats without a seam.
class MusicClips {
  public:
    static constexpr int count = 3;
    static constexpr int bars = 4;
    static constexpr int stepsPerBar = 8; // eighth notes

    // The loop `index` (0 to count - 1), named "music0" ...; null for another index.
    static ClipPtr make(int index);
    // How long the loop `index` lasts, in seconds.
    static double seconds(int index);
};

} // namespace rr
