/*
 * Filters trigger contacts by the "Player" tag, so anything else entering leaves no log line.
 */
#include "race/GiftCollector.h"

#include "platform/app/Log.h"
#include "platform/runtime/SceneObject.h"

namespace rr {

void GiftCollector::onTriggerEnter(SceneObject& other) {
    if (other.compareTag("Player"))
        Log::debug("gift: the player's car touched ", object().name());
}

} // namespace rr
