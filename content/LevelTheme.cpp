/*
 * Works out a level's look from its track file's path and its time of day. LevelTheme::of() picks
 * a row of the looks table from the level's number and folder, fills in the sky and light for the
 * time, then tints the ground and landmarks to suit. A time other than dusk, night or dawn keeps
 * the default sky and light.
 */
#include "content/LevelTheme.h"

#include <filesystem>
#include <string>

namespace rr {

namespace {

Sky skyFor(const std::string& time) {
    // The sun directions below are not of unit length; LevelScenery normalises them before use.
    Sky sky;
    sky.name = time;
    if (time == "dusk") {
        sky.zenith = {0.22f, 0.2f, 0.45f};
        sky.horizon = {0.98f, 0.55f, 0.3f};
        sky.sunColor = {1.0f, 0.6f, 0.35f};
        sky.sunDirection = {-0.6f, 0.15f, 0.5f};
    } else if (time == "night") {
        sky.zenith = {0.02f, 0.03f, 0.1f};
        sky.horizon = {0.12f, 0.16f, 0.3f};
        sky.sunColor = {0.8f, 0.85f, 1.0f};
        sky.sunDirection = {0.2f, 0.5f, -0.6f};
        sky.sunSize = 0.02f;
    } else if (time == "dawn") {
        sky.zenith = {0.35f, 0.5f, 0.8f};
        sky.horizon = {1.0f, 0.78f, 0.6f};
        sky.sunColor = {1.0f, 0.85f, 0.65f};
        sky.sunDirection = {0.7f, 0.2f, 0.3f};
    }
    return sky;
}

void lightFor(LevelTheme& t, const std::string& time) {
    if (time == "dusk") {
        t.ambient = {0.34f, 0.28f, 0.32f};
        t.sunLight = {1.0f, 0.66f, 0.42f};
        t.sunIntensity = 0.9f;
    } else if (time == "night") {
        t.ambient = {0.16f, 0.18f, 0.3f};
        t.sunLight = {0.6f, 0.68f, 0.95f};
        t.sunIntensity = 0.55f;
        t.night = true;
    } else if (time == "dawn") {
        t.ambient = {0.36f, 0.34f, 0.4f};
        t.sunLight = {1.0f, 0.84f, 0.7f};
        t.sunIntensity = 0.9f;
    }
}

struct Look {
    LevelTheme::Kind kind;
    const char* name;
    glm::vec3 below, landmark, highlight;
};

// The day colours of each world; night darkens them.
constexpr Look looks[LevelTheme::kinds] = {
    {LevelTheme::Kind::Sea, "sea", {0.06f, 0.3f, 0.48f}, {0.2f, 0.42f, 0.22f}, {0.9f, 0.85f, 0.6f}},
    {LevelTheme::Kind::Desert,
     "desert",
     {0.78f, 0.58f, 0.36f},
     {0.66f, 0.36f, 0.2f},
     {0.85f, 0.6f, 0.4f}},
    {LevelTheme::Kind::Mountains,
     "mountains",
     {0.14f, 0.3f, 0.16f},
     {0.36f, 0.4f, 0.46f},
     {0.95f, 0.97f, 1.0f}},
    {LevelTheme::Kind::City,
     "city",
     {0.2f, 0.21f, 0.25f},
     {0.26f, 0.29f, 0.36f},
     {1.0f, 0.85f, 0.45f}},
    {LevelTheme::Kind::Ice, "ice", {0.72f, 0.82f, 0.9f}, {0.62f, 0.74f, 0.86f}, {1.0f, 1.0f, 1.0f}},
};

} // namespace

// Counts from 0, so "07" gives 6. A stem that is empty, zero or holds anything but digits gives 0,
// the same as the first level.
int LevelTheme::levelIndexOf(const Track& track) {
    const std::filesystem::path file(track.file);
    const std::string stem = file.stem().string();
    int number = 0;
    for (char c : stem) {
        if (c < '0' || c > '9')
            return 0;
        number = number * 10 + (c - '0');
        // Checked after each digit, so a long run of digits stops here well before the int could
        // overflow.
        if (number > 1000)
            return 0;
    }
    return number > 0 ? number - 1 : 0;
}

LevelTheme LevelTheme::of(const Track& track) {
    const bool second = std::filesystem::path(track.file).parent_path().filename() == "impossible";
    // The looks table needs exactly `kinds` rows, as this indexes it directly. File 07 gives 6 % 5
    // = 1, Desert, in the first career and (6 + 2) % 5 = 3, City, in the second.
    const int turn = (levelIndexOf(track) + (second ? 2 : 0)) % kinds;
    const Look& look = looks[turn];
    LevelTheme t;
    t.kind = look.kind;
    t.name = look.name;
    t.below = look.below;
    t.landmark = look.landmark;
    t.highlight = look.highlight;
    t.sky = skyFor(track.sky);
    lightFor(t, track.sky);
    // Needs lightFor() to have set the night flag. The highlight is not dimmed, so windows still
    // shine at night. The ground colour further down is mixed from the tinted `below`, so it must
    // follow these branches.
    if (t.night) {
        t.below *= 0.3f;
        t.landmark *= 0.3f;
    } else if (track.sky != "day") {
        t.below *= 0.75f;
        t.landmark = glm::mix(t.landmark, t.sky.horizon * 0.5f, 0.35f);
    }
    // Far below, the world shows through the haze, which thickens towards the horizon.
    t.sky.ground = glm::mix(t.below, t.sky.horizon, 0.25f);
    t.sky.landBelow = true;
    return t;
}

} // namespace rr
