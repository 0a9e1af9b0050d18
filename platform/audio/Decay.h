#pragma once

namespace rr {

// An exponential fade, exp(-t / timeConstant), one sample at a time by multiplication: the
// clips hold a great many of these and a call to exp for each sample is most of their cost.
class Decay {
  public:
    // Time constant in seconds: the level falls to about a third in that time.
    explicit Decay(float timeConstant);
    // The level now (1 at the start), then one sample on.
    float next() {
        const float now = level;
        level *= factor;
        return now;
    }

  private:
    float level = 1.0f;
    float factor;
};

} // namespace rr
