#pragma once

namespace rr {

class Scene;
struct SceneSettings;

// The scenes of the start-up: the splash, and the two loader variants.
class StartupScenes {
  public:
    static void splash(Scene& scene, const SceneSettings& settings);
    static void loader(Scene& scene);
    static void secondLoader(Scene& scene);
};

} // namespace rr
