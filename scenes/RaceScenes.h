#pragma once

namespace rr {

class Scene;
struct CareerMode;
struct SceneSettings;

// The two career race scenes: "LevelsScene" (the first mode's twenty tracks) and
// "ImpossibleReradu" (the second mode's), the same screen over different tracks.
class RaceScenes {
  public:
    // A career race over the mode's tracks; the race controller gets the mode.
    static void race(Scene& scene, const SceneSettings& settings, const CareerMode& career);
};

} // namespace rr
