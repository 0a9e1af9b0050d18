#pragma once

namespace rr {

class Scene;
struct SceneSettings;

// The two ad test scenes, reached only by name: the Audience banner test, and the ad managers'
// test buttons with the four free cash offers.
class AdTestScenes {
  public:
    // SceneId::NativeBannerAdScene: AdViewScene with its status label and buttons.
    static void nativeBanner(Scene& scene, const SceneSettings& settings);
    // SceneId::AdTestScene: Testing and TestScript with their buttons, and the free cash offers.
    static void adTest(Scene& scene);
};

} // namespace rr
