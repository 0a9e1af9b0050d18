/*
 * Fills gaps in the progress store by testing whether a key exists, not what it holds, so a stored
 * 0 counts as set and a second run changes nothing.
 */
#include "garage/GarageDefaults.h"

#include "garage/CarCatalogue.h"
#include "shell/ProgressStore.h"

namespace rr {

void GarageDefaults::writeCars(ProgressStore& store) {
    // Car 0, the free one, gets no key here; the loop includes lastIndex itself.
    for (int i = 1; i <= CarCatalogue::lastIndex; ++i) {
        const StoreKey key = keys::UnlockVehical(i);
        if (!store.hasKey(key))
            store.setInt(key, 0);
    }
}

void GarageDefaults::writePreferences(ProgressStore& store) {
    if (!store.hasKey(keys::Music))
        store.setFloat(keys::Music, 0.5f);
    if (!store.hasKey(keys::Sound))
        store.setFloat(keys::Sound, 1.0f);
    if (!store.hasKey(keys::MainMenu_Vehical))
        store.setInt(keys::MainMenu_Vehical, 0);
    if (!store.hasKey(keys::Score)) {
        store.setInt(keys::Score, 0);
        store.setInt(keys::earn, 0);
        store.setInt(keys::TotalStars, 0);
    }
    if (!store.hasKey(keys::vehical))
        store.setInt(keys::vehical, 0);
}

} // namespace rr
