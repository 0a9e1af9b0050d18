#pragma once

#include "platform/runtime/Component.h"

#include <set>
#include <string>

namespace rr {

class Runtime;

// What one run of the game carries from scene to scene that is not saved progress. It lives on
// an inactive object of the scene kept across loads, so every run of the game (and every test
// runtime) has its own and nothing of it is shared by the whole process.
class GameSession : public Component {
  public:
    // The run's session, made on first use.
    static GameSession& of(Runtime& runtime);

    // The level a level list opens on: 0 at start; the race's "Next" and "CivicYes" move it on.
    int openingLevel = 0;
    // The coin reward of the level just raced: a doubled reward may be paid after the race
    // scene has gone.
    int raceCoins = 0;
    // Keys whose out-of-range car tuning has been logged this run: a booster reads them at
    // every press, and one line per key is enough.
    std::set<std::string, std::less<>> tuningWarned;
};

} // namespace rr
