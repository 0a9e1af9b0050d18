#pragma once

#include "shell/SceneId.h"
#include "shell/StoreKeys.h"

#include <array>
#include <string_view>

namespace rr {

// One of the two career modes: twenty tracks raced in order from a level list. The scene
// builders hand a mode's row to the race and the level list they build, so no script tells the
// modes apart by its scene's name.
struct CareerMode {
    int index;                // 0 the first mode, 1 the second; the track library's order
    std::string_view tracks;  // the folder of its twenty tracks under data/tracks
    SceneId raceScene;        // the race scene over its tracks
    SceneId listScene;        // its level list, where a race goes back to
    FixedKey levelKey;        // the level chosen in the list, the one raced
    FixedKey unlockKey;       // the highest level opened
    FixedKey listPositionKey; // where the list was scrolled to
    bool levelAchievements;   // finishing levels 5, 10, ... unlocks the "Complete level" ones

    static const CareerMode& first() { return modes[0]; }
    static const CareerMode& second() { return modes[1]; }

    static const std::array<CareerMode, 2> modes;
};

inline constexpr std::array<CareerMode, 2> CareerMode::modes{{
    {0, "stunt", SceneId::LevelsScene, SceneId::LevelSelction, keys::SelectedLevel, keys::Unlock,
     keys::ContainerPos, true},
    {1, "impossible", SceneId::ImpossibleReradu, SceneId::LevelSelctionImpossibe,
     keys::SelectedLevel1, keys::Unlock1, keys::ContainerPos1, false},
}};

} // namespace rr
