#pragma once

#include "content/Track.h"
#include "platform/render/Sky.h"

#include <glm/glm.hpp>

#include <string>

namespace rr {

// The world a level floats in: what lies far below it, what stands on its horizon, and the
// light of its time of day. Themes take turns level by level, the second career starting two
// further on, so no two neighbouring levels share one; the track file's sky gives the time.
struct LevelTheme {
    enum class Kind { Sea, Desert, Mountains, City, Ice };
    static constexpr int kinds = 5;

    Kind kind = Kind::Sea;
    std::string name;
    glm::vec3 below{0.1f, 0.3f, 0.5f};     // the ground or water far under the track
    glm::vec3 landmark{0.3f, 0.4f, 0.3f};  // the silhouettes on the horizon
    glm::vec3 highlight{0.9f, 0.9f, 0.9f}; // snow caps, lit windows, beaches
    Sky sky;
    glm::vec3 ambient{0.35f, 0.38f, 0.45f};
    glm::vec3 sunLight{1.0f, 0.96f, 0.88f};
    float sunIntensity = 1.0f;
    bool night = false;

    // The level's place in its career (0 to 19) from its file's name ("07.json": 6), and its
    // career from the folder; a track from nowhere (a practice straight) counts as the first.
    static int levelIndexOf(const Track& track);
    static LevelTheme of(const Track& track);
};

} // namespace rr
