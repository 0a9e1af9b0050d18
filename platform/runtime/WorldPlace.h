#pragma once

#include "platform/runtime/TransformStamp.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rr {

class SceneObject;

// An object's world position and rotation, worked out exactly as Transform works them out, with
// its parent's world matrix and rotation kept for as long as the parent and the parent's own
// parents keep their local transforms. Physics reads the place of bodies and zones that turn
// every frame under a level that never moves (the hurdles, the nitro pickups): this spares the
// walk through the level's chain of matrices, and the answer is the same to the bit.
class WorldPlace {
  public:
    struct Place {
        glm::vec3 position;
        glm::quat rotation;
    };
    Place of(const SceneObject& object);

  private:
    void follow(const SceneObject& parent);

    TransformStamp parentFrom; // the parent chain when its matrix and rotation were taken
    glm::mat4 parentMatrix{1.0f};
    glm::quat parentRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace rr
