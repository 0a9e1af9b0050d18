/*
 * Lays out a track on first demand and builds its objects on first enable, each once.
 */
#include "content/TrackLevel.h"

#include "content/TrackBuilder.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

namespace rr {

TrackLevel::TrackLevel(std::shared_ptr<const Track> track) : data(std::move(track)) {}

const TrackLayout& TrackLevel::layout() const {
    if (!laidOut)
        laidOut = TrackLayout::of(*data);
    return *laidOut;
}

void TrackLevel::build() {
    if (isBuilt)
        return;
    // Set before building, so a call to build() made during the work returns at once.
    isBuilt = true;
    Runtime& rt = runtime();
    rt.beginBuild();
    TrackBuilder::build(object(), *data, layout());
    rt.endBuild();
}

void TrackLevel::onEnable() {
    build();
}

} // namespace rr
