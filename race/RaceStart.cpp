/*
 * Turns stored progress into a race's starting state through static functions that keep nothing
 * between calls. Stored indices are checked against their range before use, and a bad one falls
 * back to 0 with a warning while the store keeps it as it was.
 */
#include "race/RaceStart.h"

#include "platform/app/Log.h"
#include "platform/render/Environment.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "shell/ProgressStore.h"

namespace rr {

int RaceStart::levelIndex(const ProgressStore& store, const StoreKey& key, int count) {
    const int stored = store.getInt(key);
    if (stored >= 0 && stored < count)
        return stored;
    Log::warn("race: stored \"", key.name(), "\" ", stored, " names no level; playing level 1");
    return 0;
}

RaceStart::Car RaceStart::placeCar(Runtime& runtime, const std::vector<Ref<SceneObject>>& templates,
                                   const ProgressStore& store) {
    SceneObject* spawn = runtime.findByName("SpawnPoint");
    if (!spawn || templates.empty()) {
        Log::error("race: no \"SpawnPoint\" or no car templates; no car for this race");
        return {};
    }
    Car car;
    car.vehicle = store.getInt(keys::vehical);
    if (car.vehicle < 0 || car.vehicle >= static_cast<int>(templates.size())) {
        Log::warn("race: stored \"vehical\" ", car.vehicle, " names no car; racing car 0");
        car.vehicle = 0;
    }
    // The index is in range by here, but the reference may still be null; the car then goes back
    // with its index and no created object.
    car.chosen = templates[static_cast<std::size_t>(car.vehicle)];
    if (SceneObject* templateCar = car.chosen.get())
        car.created = Prefab::instantiate(*templateCar, spawn->transform().position(),
                                          spawn->transform().rotation());
    return car;
}

void RaceStart::seedKeys(ProgressStore& store) {
    if (!store.hasKey(keys::CarControl)) {
        store.setInt(keys::CarControl, 0);
        store.setInt(keys::CivicUnlock, 0);
    }
    if (!store.hasKey(keys::Rateus))
        store.setInt(keys::Rateus, 0);
    // 1 keeps the like panel on offer, since RaceResults::offers tests for exactly 1; Rateus
    // starts at 0, which holds its panel back.
    if (!store.hasKey(keys::LikePanel))
        store.setInt(keys::LikePanel, 1);
    if (!store.hasKey(keys::Next))
        store.setInt(keys::Next, 1);
}

void RaceStart::drawSky(Runtime& runtime, const std::vector<Sky>& skies) {
    if (skies.size() < 2)
        return; // with one sky or none there is nothing to draw from (the last is never drawn)
    const int last = static_cast<int>(skies.size()) - 2;
    // The upper bound is exclusive: five skies give last = 3 and a draw from 0 to 3, leaving entry
    // 4 out.
    const int k = runtime.random().range(0, last + 1);
    if (Environment* environment = runtime.findObjectOfType<Environment>())
        environment->sky = skies[static_cast<std::size_t>(k)];
}

} // namespace rr
