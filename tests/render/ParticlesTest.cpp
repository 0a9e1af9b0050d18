/*
 * Checks that a bounded particle pool keeps its youngest members, ages them away and turns the
 * living ones into meshes. The tests build their particles with one helper, so x tells particles
 * apart and the tint picks a group of submeshes.
 */
#include "platform/render/Particles.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

Particles::Particle at(float x, float life = 1.0f, int tint = 0) {
    Particles::Particle p;
    p.position = {x, 0.0f, 0.0f};
    p.life = life;
    p.tint = tint;
    return p;
}

TEST(Particles, AFullPoolMakesRoomByDroppingItsOldest) {
    Particles pool(3);
    for (int i = 0; i < 5; ++i)
        pool.emit(at(static_cast<float>(i)));
    ASSERT_EQ(pool.particles().size(), 3u);
    // Of the five emitted at x 0 to 4, those at 0 and 1 made room; the rest stay oldest first.
    EXPECT_EQ(pool.particles().front().position.x, 2.0f);
    EXPECT_EQ(pool.particles().back().position.x, 4.0f);
    pool.setCapacity(1);
    ASSERT_EQ(pool.particles().size(), 1u);
    EXPECT_EQ(pool.particles().front().position.x, 4.0f) << "the youngest stays";
    Particles none(0);
    none.emit(at(0.0f));
    EXPECT_TRUE(none.empty()) << "a pool the quality sized to nothing takes nothing";
}

TEST(Particles, ParticlesAgeIntoFainterStepsAndGoAtTheEndOfTheirLife) {
    Particles pool(8);
    pool.emit(at(0.0f, 1.0f, 0));
    pool.emit(at(1.0f, 4.0f, 1));
    pool.update(0.6f, {{0.0f, -10.0f, 0.0f}, 0.0f});
    EXPECT_LT(pool.particles()[0].position.y, 0.0f) << "gravity pulls";
    // Tint 0 is 60% through its life (step 2 of 4), tint 1 15% (step 0): submeshes 2 and 4.
    const Mesh m = pool.billboards({1, 0, 0}, {0, 1, 0}, 2, 4);
    ASSERT_TRUE(m.valid());
    ASSERT_EQ(m.submeshes.size(), 8u);
    // The index is tint * 4 + step: 0 * 4 + 2 = 2 and 1 * 4 + 0 = 4.
    for (std::size_t s = 0; s < m.submeshes.size(); ++s)
        EXPECT_EQ(m.submeshes[s].indexCount, (s == 2 || s == 4) ? 18u : 0u) << "submesh " << s;
    // A billboard faces the viewer looking along +z: its front is towards -z.
    const glm::vec3 n =
        glm::cross(m.positions[1] - m.positions[0], m.positions[2] - m.positions[0]);
    EXPECT_LT(n.z, 0.0f);
    // The first particle is now 1.1 s into a 1 s life and goes; the second has lived 1.1 s of 4.
    pool.update(0.5f, {});
    ASSERT_EQ(pool.particles().size(), 1u);
    EXPECT_EQ(pool.particles().front().tint, 1);
    EXPECT_TRUE(pool.flakes(2, 1).valid());
}

} // namespace
} // namespace rr
