#pragma once

#include "platform/render/Sky.h"
#include "platform/runtime/Ref.h"

#include <vector>

namespace rr {

class ProgressStore;
class Runtime;
class SceneObject;
class StoreKey;

// The career race's set-up from the store, apart from its screen: the level raced, the car put
// on "SpawnPoint", the first-run values of the keys the race owns, and the sky.
class RaceStart {
  public:
    // The car that starts the race: the template chosen, its copy on the spawn point (null
    // without a spawn point or a template) and its index.
    struct Car {
        Ref<SceneObject> chosen;
        SceneObject* created = nullptr;
        int vehicle = 0;
    };

    // The level index stored under key, or 0 (logged) for a value that names none of count.
    static int levelIndex(const ProgressStore& store, const StoreKey& key, int count);
    // The stored car among templates, car 0 (logged) for a value that names none, copied onto
    // "SpawnPoint" as it stands.
    static Car placeCar(Runtime& runtime, const std::vector<Ref<SceneObject>>& templates,
                        const ProgressStore& store);
    // Writes the first-run value of each of the race's keys that the store lacks.
    static void seedKeys(ProgressStore& store);
    // Draws the sky from all entries but the last, which is never drawn.
    static void drawSky(Runtime& runtime, const std::vector<Sky>& skies);
};

} // namespace rr
