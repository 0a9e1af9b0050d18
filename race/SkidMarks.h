#pragma once

#include "platform/render/Mesh.h"

#include <glm/glm.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace rr {

// The dark strips sliding tyres leave on the road: each wheel lays a strip of short pieces
// while it slides, and each piece fades out over `lifeSeconds`. The pieces live in a ring of
// fixed size, so a long drift overwrites the oldest marks instead of growing without end.
class SkidMarks {
  public:
    static constexpr int wheels = 4;
    static constexpr float lifeSeconds = 9.0f;
    static constexpr int fadeSteps = 4;
    static constexpr float width = 0.24f;   // metres across the strip
    static constexpr float spacing = 0.35f; // metres of travel per piece
    static constexpr float lift = 0.025f;   // above the road, so the road never shows through
    // Below this slide a wheel lays nothing.
    static constexpr float slideFrom = 0.25f;

    struct Piece {
        std::array<glm::vec3, 4> corners{}; // back left, back right, front right, front left
        float born = 0.0f;
    };

    explicit SkidMarks(std::size_t capacity = 0);
    // Changes the ring's size; the newest pieces are kept.
    void setCapacity(std::size_t capacity);
    std::size_t capacity() const { return ring.size(); }

    // One frame of a wheel at `now` (seconds): where it touches the road, the road's up and
    // the car's heading, and how hard it slides. True when a new piece was laid.
    bool track(int wheel, const glm::vec3& contact, const glm::vec3& up, const glm::vec3& heading,
               float slide, float now);
    // Drops the pieces that have faded out by `now`; true when any went.
    bool expire(float now);
    void clear();

    std::size_t size() const { return count; }
    // The newest piece first; `i` below size() (past it, the ring wraps round; an empty ring
    // gives an empty piece).
    const Piece& newest(std::size_t i) const;
    // 0 (fresh) to fadeSteps - 1 (nearly gone).
    static int fadeStepOf(const Piece& piece, float now);
    // Every piece as a quad facing up, one submesh per fade step.
    Mesh mesh(float now) const;

  private:
    struct Strip {
        bool open = false;
        glm::vec3 left{0.0f};
        glm::vec3 right{0.0f};
        glm::vec3 at{0.0f};
    };
    void push(const Piece& piece);

    std::vector<Piece> ring;
    std::size_t head = 0; // where the next piece goes
    std::size_t count = 0;
    std::array<Strip, wheels> strips{};
};

} // namespace rr
