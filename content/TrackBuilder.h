#pragma once

#include "content/Track.h"
#include "content/TrackLayout.h"
#include "platform/render/Sky.h"

#include <string>

namespace rr {

class SceneObject;

// Turns a laid-out track into scene objects under its level object: the road (one mesh of
// road, sides and kerbs, and its collider), the zones with their tags and names, the hurdles,
// "SpawnPoint", the finish camera's place and the fall zone under the whole track. Run it inside
// Runtime::beginBuild/endBuild so colliders and triggers join the world fully set up.
//
// Names and tags the race looks up: "SpawnPoint" (name); "checkpoint", "NOS", "Finish",
// "FinishCameraPos", "gameover", "Enabler" (tags); "TriggerEnter" and "TriggerExit" (names),
// the two speed zones, which carry their SpeedBracker.
class TrackBuilder {
  public:
    static void build(SceneObject& level, const Track& track, const TrackLayout& layout);
    // The sky a track asks for ("day", "dusk", "night", "dawn").
    static Sky skyOf(const Track& track);
    // The object name of the nitro pickups (not "NOS": that is the nitro button's name).
    static constexpr const char* pickupName = "NitroPickup";
};

} // namespace rr
