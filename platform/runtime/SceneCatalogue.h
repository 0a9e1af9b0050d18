#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class Scene;

// The scenes the game can load, by name and by build position (the order of registration).
class SceneCatalogue {
  public:
    using Builder = std::function<void(Scene&)>;
    struct Entry {
        std::string name;
        Builder build;
    };

    // Registers a scene at the next build position.
    void add(std::string name, Builder build);
    const Entry* find(std::string_view name) const;
    const Entry* at(int position) const;
    int positionOf(std::string_view name) const; // -1 when not registered
    std::size_t size() const { return entries.size(); }

  private:
    std::vector<Entry> entries;
};

} // namespace rr
