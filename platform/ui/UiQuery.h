#pragma once

#include <string_view>
#include <vector>

namespace rr {

class Button;
class Runtime;
class Widget;

// Finds controls the way a player sees them: only active ones. While the game is suspended
// (an ad is open) only the overlay layer can be reached.
class UiQuery {
  public:
    static std::vector<Button*> pressableButtons(const Runtime& runtime, std::string_view name);
    template <class T>
    static std::vector<T*> activeNamed(const Runtime& runtime, std::string_view name);
    // Every active widget in drawing order: the active scene, kept objects, then overlays.
    static std::vector<Widget*> drawOrder(const Runtime& runtime);
};

} // namespace rr
