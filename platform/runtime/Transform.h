#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rr {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent; the world getters and
// setters walk the parent chain.
class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner(owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::mat4 localMatrix() const;
    glm::mat4 worldMatrix() const;
    glm::vec3 position() const;
    glm::quat rotation() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    // Euler angles in degrees, as the scene set-up writes them.
    void setLocalEuler(const glm::vec3& degrees);
    glm::vec3 localEuler() const;
    void rotate(const glm::vec3& degrees);
    void translate(const glm::vec3& delta) { localPosition += delta; }
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

  private:
    const Transform* parentTransform() const;
    SceneObject& owner;
};

} // namespace rr
