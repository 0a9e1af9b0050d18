#pragma once

#include "content/LevelTheme.h"
#include "content/Track.h"
#include "content/TrackLayout.h"
#include "platform/runtime/Component.h"

namespace rr {

class SceneObject;

// The distant world around a floating track: silhouettes on the horizon (islands, mesas,
// peaks, a skyline or ice floes, as the level's theme has them) and clouds or stars above.
// It is as far as the sky, so it is drawn with it, as the sky's backdrop, and never comes
// nearer. While its level is shown, it gives the scene the theme's sky, its ambient light and
// its sun. Nothing of it collides.
class LevelScenery : public Component {
  public:
    explicit LevelScenery(LevelTheme theme);

    // Adds "Scenery" under the level for its track.
    static void build(SceneObject& level, const Track& track, const TrackLayout& layout);

    // How far out the horizon's silhouettes are made: only their directions from the eye count.
    static constexpr float horizonDistance = 250.0f;

    const LevelTheme& theme() const { return look; }

    void onEnable() override;
    void onStart() override;

  private:
    void light();

    LevelTheme look;
};

} // namespace rr
