#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class Runtime;
class SceneObject;

// A loaded scene: its name, build position and root objects. The runtime also keeps one scene
// for the objects kept across loads and one for overlays drawn above every scene.
class Scene {
  public:
    Scene(Runtime& runtime, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return sceneName; }
    int buildIndex() const { return index; }
    SceneObject& create(std::string objectName);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return rootObjects; }

  private:
    friend class SceneObject;
    friend class Runtime;
    std::unique_ptr<SceneObject> detach(SceneObject& root);
    void adopt(std::unique_ptr<SceneObject> root);

    Runtime& runtime;
    std::string sceneName;
    int index;
    std::vector<std::unique_ptr<SceneObject>> rootObjects;
};

} // namespace rr
