#pragma once

namespace rr {

class Scene;
struct CityLayout;
struct SceneSettings;

// The free drive scene (SceneId::FreeMode): the city, the ten cars at their placements (the
// selected one drives), the gift box template and its three places, the countdown, the announcement
// and reward panels, the pause menu, the steering choice, the driving controls, the nitro button
// and the follow camera, all wired to the free drive controller.
class FreeModeScene {
  public:
    static void build(Scene& scene, const SceneSettings& settings);
    // The same with a given city, for tests that build no app.
    static void build(Scene& scene, const SceneSettings& settings, const CityLayout& city);
};

} // namespace rr
