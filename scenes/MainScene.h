#pragma once

namespace rr {

class Scene;
struct SceneSettings;

// The garage ("Main"): the main page, the showroom with its cars, purchase and upgrade panels,
// the settings, quit and free coins panels and the first-run tutorial overlays, over a 3D
// showroom floor where the shown car stands.
class MainScene {
  public:
    static void build(Scene& scene, const SceneSettings& settings);
};

} // namespace rr
