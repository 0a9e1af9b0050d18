#pragma once

#include <array>

namespace rr {

class Scene;
struct CareerMode;
struct SceneSettings;

// The mode screen and the two career modes' level lists.
class MenuScenes {
  public:
    static void modeSelection(Scene& scene, const SceneSettings& settings);
    // The level list of a career mode (its listScene); the list gets the mode.
    static void levelSelection(Scene& scene, const SceneSettings& settings,
                               const CareerMode& career);

    // Where each level button sits along the list's content, left edge in reference units. The
    // race stores a list position for the level after the one it finished; each one brings that
    // level into view, and the last (-6287) is the list's end, which shows Level15 to Level20.
    static constexpr std::array<float, 20> levelButtonX{
        40,   489,  938,  1387, 1836, 2285, 2734, 3183, 3632, 4081,
        4530, 4979, 5428, 5877, 6326, 6516, 6706, 6896, 7086, 7276,
    };
    static constexpr float levelButtonSize = 170.0f;
    static constexpr float listViewWidth = 1180.0f;
    // The list's end is at -6287: the content is that much wider than its view.
    static constexpr float listContentWidth = listViewWidth + 6287.0f;
};

} // namespace rr
