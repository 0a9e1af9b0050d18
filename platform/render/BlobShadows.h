#pragma once

#include "platform/render/SceneSnapshot.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <optional>
#include <vector>

namespace rr {

// The soft dark patch under every renderer that casts a shadow (the cars): laid on the first
// surface straight below the renderer's centre, tilted with that surface (a car on a ramp),
// sized and turned like the renderer's footprint, and fading as the car rises above the
// surface (a jump), gone beyond `maxHeight`. Nothing below (a car over a gap): no patch.
class BlobShadows {
  public:
    struct Blob {
        glm::vec3 centre{0.0f};
        // Half-axes of the patch along the surface: the footprint's width and length.
        glm::vec3 axisU{0.0f};
        glm::vec3 axisV{0.0f};
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        float strength = 0.0f; // 0..1, how dark its middle is
    };
    struct Hit {
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        float distance = 0.0f;
    };

    static constexpr float maxHeight = 25.0f;
    static constexpr float darkest = 0.55f;

    static std::vector<Blob> place(const SceneSnapshot& scene);
    // The nearest surface of a renderer that casts no shadow and takes one, straight down from
    // `from` within `reach`.
    static std::optional<Hit> surfaceBelow(const SceneSnapshot& scene, const glm::vec3& from,
                                           float reach);

  private:
    static std::optional<Hit> hitItem(const SceneSnapshot::Item& item, const glm::vec3& from,
                                      float reach);
};

} // namespace rr
