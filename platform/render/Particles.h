#pragma once

#include "platform/render/Mesh.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace rr {

// A fixed-size pool of short-lived bits (tyre smoke, landing dust, sparks, confetti), moved on
// the CPU and written each frame into one mesh. A new particle takes the oldest one's
// place when the pool is full, so the pool never grows whatever a scene asks of it.
//
// The mesh holds one submesh per tint and fade step: tint t at step s is submesh
// t * fadeSteps + s, step 0 the youngest. A renderer gives each its material (the same colour
// ever more see-through), which fades the particles without colours per vertex.
class Particles {
  public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float life = 1.0f;   // seconds
        float size = 0.3f;   // half the quad's side at birth, metres
        float growth = 0.0f; // metres of half-side gained per second (smoke spreads)
        float spin = 0.0f;   // radians per second about the quad's own axis (confetti)
        float angle = 0.0f;
        int tint = 0;
        float age = 0.0f;
    };
    // How the pool moves: pulled by gravity, slowed by the air (share of speed lost per second).
    struct Motion {
        glm::vec3 gravity{0.0f};
        float drag = 0.0f;
    };

    explicit Particles(std::size_t capacity = 0);

    // Changes the pool's size; the youngest particles are kept.
    void setCapacity(std::size_t capacity);
    std::size_t capacity() const { return limit; }
    // Adds a particle; ignored with no room at all (a pool sized 0 by the quality).
    void emit(const Particle& particle);
    // Ages and moves every particle by `seconds`; those past their life go.
    void update(float seconds, const Motion& motion);
    void clear() { live.clear(); }
    const std::vector<Particle>& particles() const { return live; }
    bool empty() const { return live.empty(); }

    // Round puffs (octagons) facing a viewer whose right and up are given (world directions).
    Mesh billboards(const glm::vec3& right, const glm::vec3& up, int tints, int fadeSteps) const;
    // Quads lying in the plane each particle's spin turns, seen from both sides (confetti):
    // each turns about its own axis, chosen from its tint and birth.
    Mesh flakes(int tints, int fadeSteps) const;

  private:
    int submeshOf(const Particle& p, int tints, int fadeSteps) const;
    template <class Corners>
    Mesh build(int tints, int fadeSteps, bool bothSides, Corners corners) const;

    std::vector<Particle> live;
    std::size_t limit = 0;
};

} // namespace rr
