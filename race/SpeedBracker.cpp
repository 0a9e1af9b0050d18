/*
 * Both handlers filter by the "Player" tag, so other objects crossing a zone log nothing; the
 * message carries the zone's own object name.
 */
#include "race/SpeedBracker.h"

#include "platform/app/Log.h"
#include "platform/runtime/SceneObject.h"

namespace rr {

void SpeedBracker::onTriggerEnter(SceneObject& other) {
    if (other.compareTag("Player"))
        Log::debug("speed zone: the player's car entered ", object().name());
}

void SpeedBracker::onTriggerExit(SceneObject& other) {
    if (other.compareTag("Player"))
        Log::debug("speed zone: the player's car left ", object().name());
}

} // namespace rr
