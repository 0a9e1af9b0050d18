#pragma once

namespace rr {

class Scene;
struct SceneSettings;

// The two career race scenes: "LevelsScene" (the first mode's twenty tracks) and
// "ImpossibleReradu" (the second mode's), the same screen over different tracks.
class RaceScenes {
  public:
    static void race(Scene& scene, const SceneSettings& settings);
};

} // namespace rr
