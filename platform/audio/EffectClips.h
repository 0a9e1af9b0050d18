#pragma once

#include "platform/audio/AudioClip.h"

namespace rr {

// The game's short sound effects, synthesised: the same samples on every run.
class EffectClips {
  public:
    // A dry tick for buttons.
    static ClipPtr click();
    // A two-tone blip short enough to repeat every frame of a running coin counter.
    static ClipPtr coin();
    // A bright bell for each star of a result.
    static ClipPtr star();
    // A rising rush of filtered noise for the nitro.
    static ClipPtr nitro();
    // The nitro burning on after its rush, a seamless loop: a steady roar of filtered noise.
    static ClipPtr nitroBurn();
    // The air past the car, a seamless loop of soft low noise: the car plays it louder and
    // higher with its speed.
    static ClipPtr wind();
    // Tyres sliding, a seamless loop: a wavering screech over a hiss of rubber.
    static ClipPtr squeal();
    // The car landing: a falling thud with a short crunch of the suspension.
    static ClipPtr thump();
    // The level-complete fanfare: an arpeggio up to a held chord.
    static ClipPtr complete();
};

} // namespace rr
