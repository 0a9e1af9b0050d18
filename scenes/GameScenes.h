#pragma once

namespace rr {

class Runtime;
struct SceneSettings;

// The build list: every scene of the game at the name and build position of its SceneId row
// (shell/SceneId.h); the two loaders take the names the settings give them.
class GameScenes {
  public:
    static void registerAll(Runtime& runtime, const SceneSettings& settings);
};

} // namespace rr
