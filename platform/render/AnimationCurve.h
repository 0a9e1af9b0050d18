#pragma once

#include <vector>

namespace rr {

// A curve through keys with tangents (cubic Hermite between keys), as lights and panel
// animations use. Before the first key and after the last it holds the end values.
class AnimationCurve {
  public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;
        float outTangent = 0.0f;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);

    float evaluate(float time) const;
    const std::vector<Key>& keys() const { return keyList; }

  private:
    std::vector<Key> keyList; // sorted by time
};

} // namespace rr
