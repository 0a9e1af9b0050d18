#pragma once

namespace rr {

class Scene;
struct SceneSettings;

// SceneId::MainMenuNew: the simpler showroom, its cars standing in the scene and browsed with
// arrows.
class MainMenuNewScene {
  public:
    static void build(Scene& scene, const SceneSettings& settings);
};

} // namespace rr
