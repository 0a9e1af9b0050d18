#pragma once

namespace rr {

class Scene;
struct CareerMode;
struct SceneSettings;

// The two career race scenes (each CareerMode's raceScene): the same screen over each mode's
// twenty tracks.
class RaceScenes {
  public:
    // A career race over the mode's tracks; the race controller gets the mode.
    static void race(Scene& scene, const SceneSettings& settings, const CareerMode& career);
};

} // namespace rr
