#pragma once

namespace rr {

class Runtime;
struct SceneSettings;

// The build list: every scene of the game by name and build position.
//   0 the splash, 1 the start-up loader, 2 "ModeSelection", 3 "Main", 4 "FreeMode",
//   then the level lists, the race scenes, the second menu, the ad test scene and the second
//   start-up loader.
class GameScenes {
  public:
    static void registerAll(Runtime& runtime, const SceneSettings& settings);
};

} // namespace rr
