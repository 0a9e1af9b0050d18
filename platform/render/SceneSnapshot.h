#pragma once

#include "platform/render/Camera.h"
#include "platform/render/Sky.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <memory>
#include <vector>

namespace rr {

class Material;
class Mesh;

// What one frame draws, read from the scene once and shared by every camera of the frame: the
// active renderers with their world placement, the enabled cameras in drawing order, the light
// and the look of the scene. It holds no pointer into the scene's objects (it shares the meshes
// and materials they use), so the same picture can be drawn again later, whatever the scene
// has done meanwhile.
struct SceneSnapshot {
    struct Item {
        std::shared_ptr<const Mesh> mesh;
        std::vector<std::shared_ptr<Material>> materials;
        bool castsShadow = false;
        bool receivesShadow = true;
        glm::mat4 model{1.0f};
        glm::mat3 normalMatrix{1.0f};
        glm::vec3 worldMin{0.0f}; // world-space bounds
        glm::vec3 worldMax{0.0f};
        glm::vec3 localMin{0.0f}; // the mesh's own bounds
        glm::vec3 localMax{0.0f};

        // The material of a slot as MeshRenderer::material gives it: the last slot serves
        // every submesh beyond the slots; null when there are none.
        const Material* material(std::size_t slot) const;
    };
    struct View {
        Camera::Lens lens;
        Camera::Viewport viewport;
        int depth = 0;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // The directional light: `direction` is where its light travels (its object's forward).
    struct Sun {
        bool present = false;
        glm::vec3 direction{0.0f, -1.0f, 0.0f};
        glm::vec3 color{0.0f};
        float intensity = 0.0f;
    };
    // The scene's Environment, or the defaults of one when it has none.
    struct Look {
        Sky sky;
        glm::vec3 ambient{0.35f, 0.38f, 0.45f};
        bool fog = true;
        float fogStart = 80.0f;
        float fogEnd = 400.0f;
    };

    std::vector<Item> items;
    std::vector<View> cameras;
    Sun sun;
    Look look;
};

} // namespace rr
