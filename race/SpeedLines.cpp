#include "race/SpeedLines.h"

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rr {

namespace {
constexpr float halfWidth = 0.006f; // metres: a hairline at the screen's edge
constexpr float length = 1.6f;
// The picture is wider than it is high (16:9): the streaks sit on an ellipse round its edge.
constexpr float aspect = 1.7f;

// Whether `camera` is the picture the player sees: no whole-screen camera drawn over it (the
// finish camera would show the streaks as white sticks in the air).
bool onTop(const Runtime& runtime, const Camera& camera) {
    for (const Camera* other : runtime.findObjectsOfType<Camera>())
        if (other != &camera && other->enabled() && other->depth > camera.depth &&
            other->viewport.width * other->viewport.height >= 0.5f)
            return false;
    return true;
}

// A repeatable spread for streak `i`, 0..1.
float spread(int i, float salt) {
    const float x = std::sin(static_cast<float>(i) * 12.9898f + salt) * 43758.5453f;
    return x - std::floor(x);
}
} // namespace

SpeedLines& SpeedLines::build(SceneObject& camera) {
    SceneObject& holder = camera.addChild("SpeedLines");
    MeshRenderer& draw = holder.add<MeshRenderer>();
    auto streak = std::make_shared<Material>();
    streak->name = "SpeedLine";
    streak->color = {1.0f, 1.0f, 1.0f, 0.0f};
    streak->unlit = true;
    draw.materials = {streak};
    draw.receivesShadow = false;
    draw.mesh = std::make_shared<const Mesh>();
    SpeedLines& lines = holder.add<SpeedLines>();
    lines.renderer = &draw;
    return lines;
}

Mesh SpeedLines::streaks(float rushed, float fieldOfView) const {
    Mesh m;
    const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 10.0f, 150.0f)) * 0.5f);
    const float span = farthest - nearest;
    for (int i = 0; i < lines; ++i) {
        // Round the edge, never across the middle of the view where the road is.
        const float angle = 6.2831853f * (static_cast<float>(i) + 0.5f * spread(i, 1.0f)) /
                            static_cast<float>(std::max(lines, 1));
        const float depth = farthest - std::fmod(rushed + spread(i, 2.0f) * span, span);
        // At the streak's middle it sits at 0.8 to 1.05 of the way to the edge, so it runs
        // off the screen as it rushes past.
        const float reach = (0.8f + 0.25f * spread(i, 3.0f)) * (depth + length * 0.5f) * tanHalf;
        const glm::vec3 out(std::cos(angle) * aspect, std::sin(angle), 0.0f);
        const glm::vec3 centre = out * reach;
        const glm::vec3 across =
            glm::normalize(glm::vec3(-out.y, out.x, 0.0f)) * halfWidth * (depth + length * 0.5f);
        const glm::vec3 a = centre + glm::vec3(0.0f, 0.0f, depth) - across;
        const glm::vec3 b = centre + glm::vec3(0.0f, 0.0f, depth) + across;
        const glm::vec3 c = b + glm::vec3(0.0f, 0.0f, length);
        const glm::vec3 d = a + glm::vec3(0.0f, 0.0f, length);
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (const glm::vec3& p : {a, b, c, d}) {
            m.positions.push_back(p);
            m.normals.push_back(glm::vec3(0.0f, 0.0f, -1.0f));
        }
        m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        // Both faces: the quad is seen edge-on from one side or the other.
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3, base,
                                           base + 2, base + 1, base, base + 3, base + 2});
    }
    m.submeshes.push_back({0, static_cast<std::uint32_t>(m.indices.size())});
    return m;
}

void SpeedLines::onLateFrame() {
    MeshRenderer* draw = renderer.get();
    if (!draw)
        return;
    const float seconds = runtime().clock().deltaTime();
    const Camera* camera = object().parent() ? object().parent()->get<Camera>() : nullptr;
    const bool seen = camera && camera->enabled() && onTop(runtime(), *camera);
    const bool wanted = nitro && lines > 0 && seen;
    shown += ((wanted ? 1.0f : 0.0f) - shown) * std::min(1.0f, fadeRate * seconds);
    // Another camera's picture has no streaks, not even fading ones.
    if (!seen)
        shown = 0.0f;
    if (shown < 0.02f) {
        shown = wanted ? shown : 0.0f;
        if (!draw->mesh->indices.empty())
            draw->mesh = std::make_shared<const Mesh>();
        return;
    }
    // Kept within one lap of the streaks, so it never grows out of a float's precision.
    travelled = std::fmod(travelled + rushSpeed * seconds, farthest - nearest);
    draw->mesh =
        std::make_shared<const Mesh>(streaks(travelled, camera ? camera->fieldOfView : 60.0f));
    if (Material* m = draw->material(0))
        m->color.a = 0.32f * shown;
}

} // namespace rr
