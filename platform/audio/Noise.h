#pragma once

#include <cstdint>

namespace rr {

// White noise from a fixed seed (xorshift), so synthesised clips are the same samples on every
// machine and every run; the standard distributions are free to differ between libraries.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 1u) {}
    // Uniform in [-1, 1).
    float next();

  private:
    std::uint32_t state;
};

} // namespace rr
