#pragma once

namespace rr {

class Runtime;

// How much of the race's effects a graphics quality level shows. The lowest level shows none
// (a slow phone's frames go to the road); each level up adds particles and marks, which are
// cheap to move but cost shaded pixels.
struct EffectLevels {
    bool flame = false;  // the nitro flame at the exhausts
    bool camera = false; // the nitro's wider view and the landing shake
    int speedLines = 0;  // at the screen's edges while the nitro burns
    int smoke = 0;       // tyre smoke and landing dust, particles at once
    int sparks = 0;      // from hard landings
    int skidMarks = 0;   // marks kept on the road
    int confetti = 0;    // pieces thrown at the finish

    bool any() const { return flame || camera; }

    // The row of a level (0..5; outside, the nearest).
    static EffectLevels at(int level);
    // The row of the game's quality now; the first-run level without one.
    static EffectLevels of(const Runtime& runtime);
};

} // namespace rr
