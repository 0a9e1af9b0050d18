#pragma once

#include "content/LevelTheme.h"
#include "content/Track.h"
#include "content/TrackLayout.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace rr {

class Camera;
class SceneObject;

// The distant world around a floating track: silhouettes on the horizon (islands, mesas,
// peaks, a skyline or ice floes, as the level's theme has them) and clouds or stars above.
// It is far away, so it keeps its distance: the object follows the camera across the ground
// and never comes nearer. While its level is shown, it gives the scene the theme's sky, its
// ambient light and its sun. Nothing of it collides.
class LevelScenery : public Component {
  public:
    explicit LevelScenery(LevelTheme theme);

    // Adds "Scenery" under the level for its track.
    static void build(SceneObject& level, const Track& track, const TrackLayout& layout);

    // How far out the horizon's silhouettes stand: inside the fog's end at the default quality,
    // so they show through the haze.
    static constexpr float horizonDistance = 250.0f;

    const LevelTheme& theme() const { return look; }

    void onEnable() override;
    void onStart() override;
    void onLateFrame() override;

  private:
    void light();
    Camera* viewer();

    LevelTheme look;
    Ref<Camera> followed;
};

} // namespace rr
