#pragma once

#include <cstdint>
#include <random>

namespace rr {

// The game's one source of randomness, seeded from --seed so a headless run replays exactly.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : engine(seed) {}
    void reseed(std::uint64_t seed) { engine.seed(seed); }
    // Integer in [low, high), as the game's range calls expect; low when the range is empty.
    int range(int low, int high);
    // Float in [low, high].
    float range(float low, float high);
    // Float in [0, 1).
    float value();

  private:
    std::mt19937_64 engine;
};

} // namespace rr
