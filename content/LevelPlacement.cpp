/*
 * Walks one mode's tracks in the library's order and gives each a numbered object to hold it.
 */
#include "content/LevelPlacement.h"

#include "content/TrackLevel.h"
#include "content/TrackLibrary.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"

#include <string>

namespace rr {

std::vector<SceneObject*> LevelPlacement::place(Scene& scene, const TrackLibrary& library,
                                                TrackMode mode) {
    std::vector<SceneObject*> levels;
    int number = 0;
    for (const auto& track : library.all(mode)) {
        SceneObject& level = scene.create("Level" + std::to_string(++number));
        // Switched off before TrackLevel is added, so the component never joins an active object
        // here.
        level.setActive(false);
        level.add<TrackLevel>(track);
        levels.push_back(&level);
    }
    return levels;
}

} // namespace rr
