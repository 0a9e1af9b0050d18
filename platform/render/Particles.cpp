#include "platform/render/Particles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace rr {

Particles::Particles(std::size_t capacity) : limit(capacity) {
    live.reserve(capacity);
}

void Particles::setCapacity(std::size_t capacity) {
    limit = capacity;
    // The oldest are at the front.
    if (live.size() > limit)
        live.erase(live.begin(), live.begin() + static_cast<std::ptrdiff_t>(live.size() - limit));
}

void Particles::emit(const Particle& particle) {
    if (limit == 0)
        return;
    if (live.size() >= limit)
        live.erase(live.begin());
    live.push_back(particle);
}

void Particles::update(float seconds, const Motion& motion) {
    if (!(seconds > 0.0f))
        return;
    const float keep = std::clamp(1.0f - motion.drag * seconds, 0.0f, 1.0f);
    for (Particle& p : live) {
        p.age += seconds;
        p.velocity = (p.velocity + motion.gravity * seconds) * keep;
        p.position += p.velocity * seconds;
        p.size = std::max(0.0f, p.size + p.growth * seconds);
        p.angle += p.spin * seconds;
    }
    std::erase_if(live, [](const Particle& p) { return !(p.age < p.life) || p.size <= 0.0f; });
}

int Particles::submeshOf(const Particle& p, int tints, int fadeSteps) const {
    const int tint = std::clamp(p.tint, 0, tints - 1);
    const float through = p.life > 0.0f ? p.age / p.life : 1.0f;
    const int step =
        std::clamp(static_cast<int>(through * static_cast<float>(fadeSteps)), 0, fadeSteps - 1);
    return tint * fadeSteps + step;
}

template <class Corners>
Mesh Particles::build(int tints, int fadeSteps, bool bothSides, Corners corners) const {
    Mesh mesh;
    tints = std::max(tints, 1);
    fadeSteps = std::max(fadeSteps, 1);
    const int groups = tints * fadeSteps;
    // Grouped by submesh, so each group's indices run together.
    std::vector<std::vector<const Particle*>> byGroup(static_cast<std::size_t>(groups));
    for (const Particle& p : live)
        byGroup[static_cast<std::size_t>(submeshOf(p, tints, fadeSteps))].push_back(&p);
    for (const auto& group : byGroup) {
        const auto first = static_cast<std::uint32_t>(mesh.indices.size());
        for (const Particle* p : group) {
            const auto outline = corners(*p);
            const glm::vec3 normal =
                glm::normalize(glm::cross(outline[1] - outline[0], outline[2] - outline[0]));
            const auto base = static_cast<std::uint32_t>(mesh.positions.size());
            for (const glm::vec3& corner : outline) {
                mesh.positions.push_back(corner);
                mesh.normals.push_back(normal);
                mesh.uvs.push_back(glm::vec2(0.0f));
            }
            // A fan from the first corner, wound as the corners run.
            const auto n = static_cast<std::uint32_t>(outline.size());
            for (std::uint32_t i = 1; i + 1 < n; ++i) {
                mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
                if (bothSides)
                    mesh.indices.insert(mesh.indices.end(), {base, base + i + 1, base + i});
            }
        }
        mesh.submeshes.push_back({first, static_cast<std::uint32_t>(mesh.indices.size()) - first});
    }
    return mesh;
}

Mesh Particles::billboards(const glm::vec3& right, const glm::vec3& up, int tints,
                           int fadeSteps) const {
    // An octagon reads as a round puff where a square reads as a card. Its corners run
    // clockwise as the viewer sees them, so the face turned towards the viewer (against
    // right x up) is the front.
    return build(tints, fadeSteps, false, [&](const Particle& p) {
        std::array<glm::vec3, 8> outline;
        for (std::size_t k = 0; k < outline.size(); ++k) {
            const float a = p.angle - 0.78539816f * static_cast<float>(k);
            outline[k] = p.position + (right * std::cos(a) + up * std::sin(a)) * p.size;
        }
        return outline;
    });
}

Mesh Particles::flakes(int tints, int fadeSteps) const {
    return build(tints, fadeSteps, true, [](const Particle& p) {
        // A leaning axis of its own for each flake, from what it was born with.
        const float lean = static_cast<float>(p.tint) * 1.3f + p.life * 7.0f;
        const glm::vec3 axis = glm::normalize(glm::vec3(std::cos(lean), 0.6f, std::sin(lean)));
        const glm::vec3 side = glm::normalize(glm::cross(axis, glm::vec3(0.0f, 1.0f, 0.0f)));
        const glm::vec3 other = glm::cross(axis, side);
        const float c = std::cos(p.angle);
        const float s = std::sin(p.angle);
        // A paper rectangle, twice as long as it is wide, tumbling about the axis.
        const glm::vec3 r = (side * c + other * s) * p.size;
        const glm::vec3 u = axis * (p.size * 0.5f);
        return std::array<glm::vec3, 4>{p.position - r - u, p.position - r + u, p.position + r + u,
                                        p.position + r - u};
    });
}

} // namespace rr
