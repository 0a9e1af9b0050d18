/*
 * Builds the scenery round a level and lights the scene to match it. build() takes the track's
 * theme, draws random shapes for its kind of world into a Parts list, and backdropOf() flattens
 * that list into coloured triangles, far to near, stored in the theme's sky. The theme then moves
 * into a LevelScenery component on a child of the level. When that component is enabled, and again
 * when it starts, light() copies the sky, ambient light and sun into the scene's Environment and
 * Light.
 */
#include "content/LevelScenery.h"

#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace rr {

namespace {

constexpr glm::vec3 up{0.0f, 1.0f, 0.0f};
// The world's floor, below the eye: the silhouettes rise from it.
constexpr float floorBelow = 60.0f;

// The same scenery for a level every time, and none of the game's own random draws used.
class Dice {
  public:
    // The seed alone fixes the whole sequence, so adding, removing or reordering a draw changes
    // every shape drawn after it.
    explicit Dice(std::uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    float between(float low, float high) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits over 2^24 make a fraction from 0 up to just under 1, and a float holds
        // each such value exactly.
        return low + (high - low) * static_cast<float>(state >> 8) / 16777216.0f;
    }

  private:
    std::uint32_t state;
};

// Turns about the vertical first and moves second, so a shape spins on its own axis; the heading
// is in radians.
glm::mat4 at(const glm::vec3& where, float heading = 0.0f) {
    return glm::translate(glm::mat4(1.0f), where) * glm::mat4_cast(glm::angleAxis(heading, up));
}

// One far thing, drawn whole before whatever stands nearer.
struct Shape {
    Mesh mesh;
    glm::vec3 color;
    bool lit;
    // The sort key in backdropOf(): larger is drawn earlier. A negative value marks a sky shape,
    // which also escapes the haze.
    float distance;
};

enum class Paint { Land, Accent, Sky };

struct Parts {
    std::vector<Shape> shapes;
    // Set these and litAccent before the first add(), which copies the colour and the lit flag
    // into each shape.
    glm::vec3 land, accent, sky;
    bool litAccent = true;
    void add(Paint paint, const Mesh& part, const glm::mat4& where) {
        Shape s{Mesh(),
                paint == Paint::Land     ? land
                : paint == Paint::Accent ? accent
                                         : sky,
                paint == Paint::Land || (paint == Paint::Accent && litAccent), 0.0f};
        s.mesh.append(part, where);
        // The last column of the matrix is the part's position; the distance is measured flat from
        // the origin, where the eye is taken to be.
        const glm::vec3 at(where[3]);
        // An accent sits on its land: drawn just after it.
        s.distance = glm::length(glm::vec2(at.x, at.z)) - (paint == Paint::Accent ? 0.01f : 0.0f);
        if (paint == Paint::Sky)
            s.distance = -1.0f; // clouds and stars over everything on the ground
        shapes.push_back(std::move(s));
    }
};

// A spot on the horizon ring, `slot` of `count`, with some scatter.
glm::vec3 around(Dice& dice, int slot, int count, float reach) {
    // The scatter stays under 0.7 of a slot, so neighbours keep at least 0.3 of a slot between
    // them: with 12 slots of 30 degrees, at least 9 degrees.
    const float a = glm::two_pi<float>() * (static_cast<float>(slot) + dice.between(0.0f, 0.7f)) /
                    static_cast<float>(count);
    const float r = reach * dice.between(0.85f, 1.1f);
    return {r * std::cos(a), -floorBelow, r * std::sin(a)};
}

void islands(Dice& dice, Parts& parts) {
    constexpr int count = 12;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 spot = around(dice, i, count, LevelScenery::horizonDistance * 0.8f);
        const float r = dice.between(18.0f, 45.0f), h = dice.between(8.0f, 26.0f);
        parts.add(Paint::Land, Mesh::lathe({{r, 0.0f}, {0.55f * r, 0.6f * h}, {0.0f, h}}, 9),
                  at(spot));
        // The beach, a low skirt from 1.2 r in to r. As an accent it is drawn after its island and
        // covers the foot of it.
        parts.add(Paint::Accent, Mesh::lathe({{1.2f * r, 0.0f}, {r, 1.0f}}, 9), at(spot));
    }
}

void mesas(Dice& dice, Parts& parts) {
    constexpr int count = 14;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 spot = around(dice, i, count, LevelScenery::horizonDistance);
        const float r = dice.between(18.0f, 40.0f), h = dice.between(30.0f, 55.0f);
        parts.add(Paint::Land,
                  Mesh::lathe({{1.3f * r, 0.0f}, {r, 0.8f * h}, {0.92f * r, h}, {0.0f, h}}, 7),
                  at(spot, dice.between(0.0f, 3.0f)));
    }
}

void peaks(Dice& dice, Parts& parts) {
    constexpr int count = 16;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 spot = around(dice, i, count, LevelScenery::horizonDistance);
        const float r = dice.between(45.0f, 75.0f), h = dice.between(50.0f, 90.0f);
        // Drawn once and kept, because the peak and its snow cap must be turned alike for their
        // eight sides to line up.
        const float turn = dice.between(0.0f, 3.0f);
        parts.add(Paint::Land, Mesh::lathe({{r, 0.0f}, {0.28f * r, 0.72f * h}, {0.0f, h}}, 8),
                  at(spot, turn));
        // The snow: a cap a little proud of the peak.
        parts.add(Paint::Accent, Mesh::lathe({{0.33f * r, 0.69f * h}, {0.0f, h + 0.5f}}, 8),
                  at(spot + glm::vec3(0.0f, 0.3f, 0.0f), turn));
    }
}

void skyline(Dice& dice, Parts& parts) {
    constexpr int count = 32;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 spot = around(dice, i, count, LevelScenery::horizonDistance);
        const float w = dice.between(10.0f, 22.0f), h = dice.between(30.0f, 85.0f);
        // Faces the middle, so its windows face the eye.
        const float heading = std::atan2(spot.x, spot.z);
        // This heading points the tower's local +z away from the middle, so the side facing the
        // eye is local -z, where the window strips go.
        const glm::mat4 base = at(spot, heading);
        parts.add(Paint::Land, Mesh::box({w, h, w}),
                  base * glm::translate(glm::mat4(1.0f), {0.0f, 0.5f * h, 0.0f}));
        // One strip every 9 m, stopping 4 m short of the roof: a 30 m tower gets strips at 10 and
        // 19, an 85 m one gets eight, the last at 73.
        for (float y = 10.0f; y < h - 4.0f; y += 9.0f)
            parts.add(Paint::Accent, Mesh::box({0.8f * w, 2.2f, 0.4f}),
                      base * glm::translate(glm::mat4(1.0f), {0.0f, y, -0.5f * w - 0.1f}));
    }
}

void floes(Dice& dice, Parts& parts) {
    constexpr int count = 14;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 spot = around(dice, i, count, LevelScenery::horizonDistance * 0.85f);
        const float r = dice.between(20.0f, 50.0f), h = dice.between(15.0f, 55.0f);
        parts.add(Paint::Land,
                  Mesh::lathe({{r, 0.0f}, {0.7f * r, 0.5f * h}, {0.25f * r, h}, {0.0f, h}}, 5),
                  at(spot, dice.between(0.0f, 3.0f)));
    }
}

void clouds(Dice& dice, Parts& parts) {
    constexpr int count = 7;
    for (int i = 0; i < count; ++i) {
        const float a = glm::two_pi<float>() * (i + dice.between(0.0f, 0.8f)) / count;
        const float r = dice.between(140.0f, 210.0f);
        const glm::vec3 spot{r * std::cos(a), dice.between(25.0f, 50.0f), r * std::sin(a)};
        const float size = dice.between(18.0f, 34.0f);
        for (int puff = 0; puff < 3; ++puff) {
            // A braced list is evaluated left to right, so these three draws keep their order; as
            // plain function arguments they could be taken in any order.
            const glm::vec3 off{dice.between(-1.0f, 1.0f) * size, dice.between(0.0f, 3.0f),
                                dice.between(-0.5f, 0.5f) * size};
            const float s = size * dice.between(0.6f, 1.0f);
            parts.add(Paint::Sky,
                      Mesh::lathe({{s, 0.0f}, {0.7f * s, 0.25f * s}, {0.0f, 0.32f * s}}, 7),
                      at(spot + off));
        }
    }
}

// Close enough to stay clear of the fog; the object's following makes them as far as the sky.
void stars(Dice& dice, Parts& parts) {
    constexpr int count = 220;
    constexpr float reach = 75.0f;
    for (int i = 0; i < count; ++i) {
        const float a = dice.between(0.0f, glm::two_pi<float>());
        // Drawing the sine of the elevation, not the angle, spreads the stars evenly over the dome
        // instead of crowding them overhead. The lowest sine, 0.15, keeps them 11 m or more above
        // the eye's level.
        const float e = std::asin(dice.between(0.15f, 0.97f));
        const glm::vec3 dir{std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a)};
        const float size = dice.between(0.18f, 0.4f);
        parts.add(Paint::Sky, Mesh::box(glm::vec3(size)), at(dir * reach));
    }
}

// The far things as the sky draws them: each vertex lit by the sun as the world is, and hazed
// towards the horizon's colour the farther it stands.
std::shared_ptr<const SkyBackdrop> backdropOf(Parts& parts, const LevelTheme& theme) {
    // Far shapes go first so that nearer ones paint over them. The sort is stable, so the sky
    // shapes, which all share the key -1, stay in the order they were added.
    std::stable_sort(parts.shapes.begin(), parts.shapes.end(),
                     [](const Shape& a, const Shape& b) { return a.distance > b.distance; });
    auto out = std::make_shared<SkyBackdrop>();
    const glm::vec3 toSun = glm::normalize(theme.sky.sunDirection);
    for (const Shape& shape : parts.shapes) {
        const Mesh& m = shape.mesh;
        // Walks the indices and writes out each corner, so every three entries are one triangle
        // and no index list is needed.
        for (std::uint32_t index : m.indices) {
            const glm::vec3 p = m.positions[index];
            glm::vec3 c = shape.color;
            if (shape.lit) {
                const float sun = std::max(0.0f, glm::dot(m.normals[index], toSun));
                c *= theme.ambient + theme.sunLight * (theme.sunIntensity * sun);
            }
            // A point 250 m off is mixed 0.43 of the way to the horizon's colour (0.1 + 0.4 * 250
            // / 300); the cap of 0.6 is reached at 375 m.
            const float haze = std::clamp(0.1f + 0.4f * glm::length(p) / 300.0f, 0.0f, 0.6f);
            out->directions.push_back(p);
            out->colors.push_back(shape.distance < 0.0f ? c : glm::mix(c, theme.sky.horizon, haze));
        }
    }
    return out;
}

} // namespace

LevelScenery::LevelScenery(LevelTheme theme) : look(std::move(theme)) {}

void LevelScenery::build(SceneObject& level, const Track& track, const TrackLayout&) {
    LevelTheme theme = LevelTheme::of(track);
    // Level index and kind both enter the seed: file 07 of the first career has index 6 and kind
    // Desert (1), so 6 * 7 + 3 + 101 = 146.
    Dice dice(static_cast<std::uint32_t>(LevelTheme::levelIndexOf(track) * 7 + 3 +
                                         static_cast<int>(theme.kind) * 101));
    Parts parts;
    parts.land = theme.landmark;
    parts.accent = theme.highlight;
    parts.sky = theme.night ? glm::vec3(1.0f) : glm::mix(glm::vec3(1.0f), theme.sky.horizon, 0.3f);
    if (theme.kind == LevelTheme::Kind::City) {
        // Lit windows at night; by day they are darker than the walls.
        parts.litAccent = false;
        parts.accent = theme.night ? theme.highlight : theme.landmark * 0.55f;
    }
    switch (theme.kind) {
    case LevelTheme::Kind::Sea:
        islands(dice, parts);
        break;
    case LevelTheme::Kind::Desert:
        mesas(dice, parts);
        break;
    case LevelTheme::Kind::Mountains:
        peaks(dice, parts);
        break;
    case LevelTheme::Kind::City:
        skyline(dice, parts);
        break;
    case LevelTheme::Kind::Ice:
        floes(dice, parts);
        break;
    }
    if (theme.night)
        stars(dice, parts);
    else
        clouds(dice, parts);
    // Must come before the move below: the component keeps the theme, and its sky is what carries
    // the backdrop to the Environment.
    theme.sky.backdrop = backdropOf(parts, theme);
    level.addChild("Scenery").add<LevelScenery>(std::move(theme));
}

// The level enabled last sets the light; nothing is put back when one is disabled.
void LevelScenery::onEnable() {
    light();
}

// The race picks a sky when it starts, after its level is shown: the level's own comes after.
void LevelScenery::onStart() {
    light();
}

// The Environment and the Light are looked up afresh each time, and either may be absent; the
// other is still set. The first Light found is taken as the sun.
void LevelScenery::light() {
    if (Environment* env = runtime().findObjectOfType<Environment>()) {
        env->sky = look.sky;
        env->ambient = look.ambient;
    }
    if (Light* sun = runtime().findObjectOfType<Light>()) {
        sun->color = look.sunLight;
        sun->intensity = look.sunIntensity;
        // sunDirection points towards the sun, so it is negated to turn the light's +z along the
        // rays.
        sun->object().transform().localRotation =
            glm::quatLookAtLH(-glm::normalize(look.sky.sunDirection), up);
    }
}

} // namespace rr
