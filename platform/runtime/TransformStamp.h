#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace rr {

class SceneObject;

// What the local transforms of an object and of each of its parents were when it was taken.
// Physics follows the world place of many objects that never move (zones, level geometry):
// comparing their locals with a stamp tells that nothing moved for a fraction of what working
// the world place out again through every parent costs, and the answer is exact.
class TransformStamp {
  public:
    // The object has the same parents, and it and each of them the same local position,
    // rotation and scale, as when the stamp was taken. An empty stamp matches nothing.
    bool matches(const SceneObject& object) const;
    void take(const SceneObject& object);
    void clear() { chain.clear(); }

  private:
    struct Local {
        const SceneObject* object;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    std::vector<Local> chain; // the object first, then its parent, up to the root
};

} // namespace rr
