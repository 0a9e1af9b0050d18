#include "content/LevelScenery.h"

#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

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
    explicit Dice(std::uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    float between(float low, float high) {
        state = state * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(state >> 8) / 16777216.0f;
    }

  private:
    std::uint32_t state;
};

glm::mat4 at(const glm::vec3& where, float heading = 0.0f) {
    return glm::translate(glm::mat4(1.0f), where) * glm::mat4_cast(glm::angleAxis(heading, up));
}

void add(Mesh& into, const Mesh& part, const glm::mat4& where) {
    into.append(part, where, !into.positions.empty());
}

// A spot on the horizon ring, `slot` of `count`, with some scatter.
glm::vec3 around(Dice& dice, int slot, int count, float reach) {
    const float a = glm::two_pi<float>() * (static_cast<float>(slot) + dice.between(0.0f, 0.7f)) /
                    static_cast<float>(count);
    const float r = reach * dice.between(0.85f, 1.1f);
    return {r * std::cos(a), -floorBelow, r * std::sin(a)};
}

struct Parts {
    Mesh land, accent, sky;
};

void islands(Dice& dice, Parts& parts) {
    constexpr int count = 12;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 spot = around(dice, i, count, LevelScenery::horizonDistance * 0.8f);
        const float r = dice.between(18.0f, 45.0f), h = dice.between(8.0f, 26.0f);
        add(parts.land, Mesh::lathe({{r, 0.0f}, {0.55f * r, 0.6f * h}, {0.0f, h}}, 9), at(spot));
        add(parts.accent, Mesh::lathe({{1.2f * r, 0.0f}, {r, 1.0f}}, 9), at(spot));
    }
}

void mesas(Dice& dice, Parts& parts) {
    constexpr int count = 14;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 spot = around(dice, i, count, LevelScenery::horizonDistance);
        const float r = dice.between(20.0f, 50.0f), h = dice.between(35.0f, 70.0f);
        add(parts.land,
            Mesh::lathe({{1.3f * r, 0.0f}, {r, 0.8f * h}, {0.92f * r, h}, {0.0f, h}}, 7),
            at(spot, dice.between(0.0f, 3.0f)));
    }
}

void peaks(Dice& dice, Parts& parts) {
    constexpr int count = 16;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 spot = around(dice, i, count, LevelScenery::horizonDistance);
        const float r = dice.between(50.0f, 85.0f), h = dice.between(60.0f, 110.0f);
        const float turn = dice.between(0.0f, 3.0f);
        add(parts.land, Mesh::lathe({{r, 0.0f}, {0.28f * r, 0.72f * h}, {0.0f, h}}, 8),
            at(spot, turn));
        // The snow: a cap a little proud of the peak.
        add(parts.accent, Mesh::lathe({{0.33f * r, 0.69f * h}, {0.0f, h + 0.5f}}, 8),
            at(spot + glm::vec3(0.0f, 0.3f, 0.0f), turn));
    }
}

void skyline(Dice& dice, Parts& parts) {
    constexpr int count = 40;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 spot = around(dice, i, count, LevelScenery::horizonDistance);
        const float w = dice.between(12.0f, 26.0f), h = dice.between(35.0f, 100.0f);
        // Faces the middle, so its windows face the eye.
        const float heading = std::atan2(spot.x, spot.z);
        const glm::mat4 base = at(spot, heading);
        add(parts.land, Mesh::box({w, h, w}),
            base * glm::translate(glm::mat4(1.0f), {0.0f, 0.5f * h, 0.0f}));
        for (float y = 10.0f; y < h - 4.0f; y += 9.0f)
            add(parts.accent, Mesh::box({0.8f * w, 2.2f, 0.4f}),
                base * glm::translate(glm::mat4(1.0f), {0.0f, y, -0.5f * w - 0.1f}));
    }
}

void floes(Dice& dice, Parts& parts) {
    constexpr int count = 14;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 spot = around(dice, i, count, LevelScenery::horizonDistance * 0.85f);
        const float r = dice.between(20.0f, 50.0f), h = dice.between(15.0f, 55.0f);
        add(parts.land,
            Mesh::lathe({{r, 0.0f}, {0.7f * r, 0.5f * h}, {0.25f * r, h}, {0.0f, h}}, 5),
            at(spot, dice.between(0.0f, 3.0f)));
    }
}

void clouds(Dice& dice, Parts& parts) {
    constexpr int count = 12;
    for (int i = 0; i < count; ++i) {
        const float a = glm::two_pi<float>() * (i + dice.between(0.0f, 0.8f)) / count;
        const float r = dice.between(140.0f, 210.0f);
        const glm::vec3 spot{r * std::cos(a), dice.between(25.0f, 50.0f), r * std::sin(a)};
        const float size = dice.between(18.0f, 34.0f);
        for (int puff = 0; puff < 3; ++puff) {
            const glm::vec3 off{dice.between(-1.0f, 1.0f) * size, dice.between(0.0f, 3.0f),
                                dice.between(-0.5f, 0.5f) * size};
            const float s = size * dice.between(0.6f, 1.0f);
            add(parts.sky, Mesh::lathe({{s, 0.0f}, {0.7f * s, 0.25f * s}, {0.0f, 0.32f * s}}, 7),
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
        const float e = std::asin(dice.between(0.15f, 0.97f));
        const glm::vec3 dir{std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a)};
        const float size = dice.between(0.18f, 0.4f);
        add(parts.sky, Mesh::box(glm::vec3(size)), at(dir * reach));
    }
}

std::shared_ptr<Material> material(const std::string& name, const glm::vec3& color, bool unlit) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = glm::vec4(color, 1.0f);
    m->unlit = unlit;
    m->shininess = 0.05f;
    return m;
}

} // namespace

LevelScenery::LevelScenery(LevelTheme theme) : look(std::move(theme)) {}

void LevelScenery::build(SceneObject& level, const Track& track, const TrackLayout&) {
    LevelTheme theme = LevelTheme::of(track);
    Dice dice(static_cast<std::uint32_t>(LevelTheme::levelIndexOf(track) * 7 + 3 +
                                         static_cast<int>(theme.kind) * 101));
    Parts parts;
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

    const bool litWindows = theme.kind == LevelTheme::Kind::City;
    const glm::vec3 windows = theme.night ? theme.highlight : theme.landmark * 0.55f;
    const glm::vec3 cloud =
        theme.night ? glm::vec3(1.0f) : glm::mix(glm::vec3(1.0f), theme.sky.horizon, 0.3f);
    const std::pair<Mesh*, std::shared_ptr<Material>> slots[] = {
        {&parts.land, material("Landmark", theme.landmark, false)},
        {&parts.accent, litWindows ? material("Windows", windows, true)
                                   : material("LandmarkAccent", theme.highlight, false)},
        {&parts.sky, material(theme.night ? "Stars" : "Clouds", cloud, true)},
    };
    auto mesh = std::make_shared<Mesh>();
    std::vector<std::shared_ptr<Material>> looks;
    for (const auto& [part, m] : slots) {
        if (part->indices.empty())
            continue;
        mesh->append(*part, glm::mat4(1.0f));
        looks.push_back(m);
    }
    SceneObject& o = level.addChild("Scenery");
    if (!looks.empty()) {
        MeshRenderer& r = o.add<MeshRenderer>();
        r.mesh = std::move(mesh);
        r.materials = std::move(looks);
    }
    o.add<LevelScenery>(std::move(theme));
}

void LevelScenery::onEnable() {
    light();
}

// The race picks a sky when it starts, after its level is shown: the level's own comes after.
void LevelScenery::onStart() {
    light();
}

void LevelScenery::light() {
    if (Environment* env = runtime().findObjectOfType<Environment>()) {
        env->sky = look.sky;
        env->ambient = look.ambient;
    }
    if (Light* sun = runtime().findObjectOfType<Light>()) {
        sun->color = look.sunLight;
        sun->intensity = look.sunIntensity;
        sun->object().transform().localRotation =
            glm::quatLookAtLH(-glm::normalize(look.sky.sunDirection), up);
    }
}

Camera* LevelScenery::viewer() {
    return runtime().remembered<LevelScenery, Camera>([this]() -> Camera* {
        Camera* best = nullptr;
        for (Camera* c : runtime().findObjectsOfType<Camera>()) {
            if (!c->isActiveAndEnabled() || c->viewport.width < 1.0f)
                continue;
            if (!best || c->depth > best->depth)
                best = c;
        }
        return best;
    });
}

void LevelScenery::onLateFrame() {
    const Camera* eye = viewer();
    if (!eye)
        return;
    object().transform().setPosition(eye->object().transform().position());
}

} // namespace rr
