/*
 * Turns each wheel's contact points into road quads held in a ring buffer. track keeps a strip per
 * wheel and pushes a piece once the wheel has gone far enough, expire drops faded pieces from the
 * old end, and mesh groups the rest by age. Pieces have to be pushed in time order, since expire
 * stops at the first old piece still alive.
 */
#include "race/SkidMarks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rr {

SkidMarks::SkidMarks(std::size_t capacity) : ring(capacity) {}

void SkidMarks::setCapacity(std::size_t capacity) {
    if (capacity == ring.size())
        return;
    // The copy has to be complete before assign wipes the ring; push then rebuilds head and count
    // from it.
    std::vector<Piece> kept;
    const std::size_t keep = std::min(count, capacity);
    // Oldest first, so they land in the new ring in the order they were laid.
    for (std::size_t i = keep; i-- > 0;)
        kept.push_back(newest(i));
    ring.assign(capacity, Piece{});
    head = 0;
    count = 0;
    for (const Piece& piece : kept)
        push(piece);
    if (capacity == 0)
        strips = {};
}

void SkidMarks::push(const Piece& piece) {
    if (ring.empty())
        return;
    ring[head] = piece;
    head = (head + 1) % ring.size();
    count = std::min(count + 1, ring.size());
}

const SkidMarks::Piece& SkidMarks::newest(std::size_t i) const {
    static const Piece none{};
    const std::size_t n = ring.size();
    if (n == 0)
        return none;
    // head is one past the newest piece, and adding n keeps the unsigned sum from going below
    // zero: with n = 5 and head = 2, i = 0 gives slot 1 and i = 2 gives slot 4.
    return ring[(head + n - 1 - (i % n)) % n];
}

bool SkidMarks::track(int wheel, const glm::vec3& contact, const glm::vec3& up,
                      const glm::vec3& heading, float slide, float now) {
    if (wheel < 0 || wheel >= wheels)
        return false;
    Strip& strip = strips[static_cast<std::size_t>(wheel)];
    // The negated test makes a NaN slide close the strip too.
    if (!(slide >= slideFrom) || ring.empty()) {
        strip.open = false;
        return false;
    }
    const glm::vec3 across = glm::cross(up, heading);
    const float acrossLength = glm::length(across);
    // With up and heading nearly parallel there is no sideways direction, and the division below
    // would blow up.
    if (!(acrossLength > 1e-4f)) {
        strip.open = false;
        return false;
    }
    const glm::vec3 side = across / acrossLength * (width * 0.5f);
    const glm::vec3 base = contact + up * lift;
    if (!strip.open) {
        strip = {true, base - side, base + side, contact};
        return false;
    }
    const float travelled = glm::length(contact - strip.at);
    // A respawn or a jump across the map: start a new strip rather than draw across.
    if (travelled > spacing * 8.0f) {
        strip = {true, base - side, base + side, contact};
        return false;
    }
    // strip.at stays put here, so short steps add up: at 0.2 m a frame in a straight line, the
    // second frame reaches 0.4 m and lays a piece.
    if (travelled < spacing)
        return false;
    // The strip's stored edge becomes the back of this piece and its front edge is stored next, so
    // neighbouring pieces join without a gap.
    push({{strip.left, strip.right, base + side, base - side}, now});
    strip.left = base - side;
    strip.right = base + side;
    strip.at = contact;
    return true;
}

bool SkidMarks::expire(float now) {
    bool any = false;
    while (count > 0 && !(now - newest(count - 1).born < lifeSeconds)) {
        --count;
        any = true;
    }
    return any;
}

void SkidMarks::clear() {
    count = 0;
    head = 0;
    strips = {};
}

int SkidMarks::fadeStepOf(const Piece& piece, float now) {
    const float through = std::max(0.0f, now - piece.born) / lifeSeconds;
    // An age of 5 s gives 5 / 9 * 4 = 2.2, so step 2; at 9 s the result 4 is clamped to 3.
    return std::clamp(static_cast<int>(through * static_cast<float>(fadeSteps)), 0, fadeSteps - 1);
}

Mesh SkidMarks::mesh(float now) const {
    Mesh m;
    m.positions.reserve(count * 4);
    m.normals.reserve(count * 4);
    m.uvs.reserve(count * 4);
    m.indices.reserve(count * 6);
    for (int step = 0; step < fadeSteps; ++step) {
        const auto first = static_cast<std::uint32_t>(m.indices.size());
        for (std::size_t i = 0; i < count; ++i) {
            const Piece& piece = newest(i);
            if (fadeStepOf(piece, now) != step)
                continue;
            const auto base = static_cast<std::uint32_t>(m.positions.size());
            const std::array<glm::vec3, 4>& c = piece.corners;
            glm::vec3 normal = glm::cross(c[1] - c[0], c[2] - c[0]);
            const float area = glm::length(normal);
            normal = area > 1e-9f ? normal / area : glm::vec3(0.0f, 1.0f, 0.0f);
            for (const glm::vec3& corner : c) {
                m.positions.push_back(corner);
                m.normals.push_back(normal);
            }
            m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
            // Facing up: wound so the side towards `up` is the front, whichever way the
            // corners came.
            if (normal.y >= 0.0f)
                m.indices.insert(m.indices.end(),
                                 {base, base + 1, base + 2, base, base + 2, base + 3});
            else
                m.indices.insert(m.indices.end(),
                                 {base, base + 2, base + 1, base, base + 3, base + 2});
        }
        // Pushed even when no piece is at this step, so the submesh number always equals the fade
        // step.
        m.submeshes.push_back({first, static_cast<std::uint32_t>(m.indices.size()) - first});
    }
    return m;
}

} // namespace rr
