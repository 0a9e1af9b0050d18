#pragma once

#include "content/Track.h"

#include <vector>

namespace rr {

class Scene;
class SceneObject;
class TrackLibrary;

// Puts a race scene's level entries in place: one inactive object per level of the mode
// ("Level1" ... "Level20", in level order), each carrying its TrackLevel. Nothing is built
// until the race activates the level it shows.
class LevelPlacement {
  public:
    static std::vector<SceneObject*> place(Scene& scene, const TrackLibrary& library,
                                           TrackMode mode);
};

} // namespace rr
