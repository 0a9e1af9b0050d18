#pragma once

#include "platform/runtime/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>

namespace rr {

class SceneObject;

// A template object: the recipe for copies of something that scripts create while the game runs
// (the showroom car, the race car, a gift box). The scene set-up places the template, usually
// inactive, and a script that holds it asks for a copy; the recipe builds the copy's children,
// components and wiring from scratch, so a copy never shares state with the template or with
// another copy.
class Prefab : public Component {
  public:
    // Fills in a fresh, active object: the copy's name and tag are the template's already.
    using Recipe = std::function<void(SceneObject& copy)>;

    explicit Prefab(Recipe recipe) : recipe(std::move(recipe)) {}

    // Creates a copy at a world position and rotation, as a root of the active scene or as a
    // child of `parent`. The copy's scripts see onCreate once the recipe is done. An object that
    // is not a template gives no copy (one log line).
    static SceneObject* instantiate(SceneObject& templateObject, const glm::vec3& position,
                                    const glm::quat& rotation, SceneObject* parent = nullptr);

  private:
    Recipe recipe;
};

} // namespace rr
