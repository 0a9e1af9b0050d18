#pragma once

#include "content/CarModels.h"
#include "platform/ui/Widget.h"

#include <string>
#include <string_view>

namespace rr {

class HexColorField;
class Image;
class Label;
class MainMenuController;
class Scene;
class SceneObject;
class Upgrader;
class UpgradeLevelInc;
struct SceneSettings;

// What the garage scene's builders share: the palette, the layout's top line, the scripts being
// wired and the few widgets every page is made of.
namespace garagekit {

inline constexpr UiColor gold{1.0f, 0.8f, 0.25f, 1.0f};
inline constexpr UiColor card{0.1f, 0.12f, 0.18f, 0.88f};
// Panels that stand over other panels.
inline constexpr UiColor solid{0.1f, 0.12f, 0.18f, 1.0f};
inline constexpr UiColor cardLight{0.18f, 0.21f, 0.3f, 0.95f};
inline constexpr UiColor dim{0.0f, 0.0f, 0.0f, 0.65f};
inline constexpr UiColor accent{0.95f, 0.45f, 0.1f, 1.0f};
inline constexpr UiColor green{0.2f, 0.65f, 0.35f, 1.0f};
inline constexpr UiColor red{0.75f, 0.2f, 0.2f, 1.0f};
inline constexpr UiColor grey{0.35f, 0.38f, 0.45f, 1.0f};
inline constexpr UiColor barBack{0.05f, 0.06f, 0.09f, 1.0f};

// The AdMob banner takes the top 100 reference units while the garage shows it.
inline constexpr float contentTop = 110.0f;
inline constexpr int offeredCars = CarModels::count;

// The garage scene while it is built: its scripts, and the canvas its pages go on.
struct Garage {
    Scene& scene;
    const SceneSettings& settings;
    MainMenuController& menu;
    Upgrader& upgrader;
    UpgradeLevelInc& levels;
    SceneObject& canvas;
    HexColorField* hexField = nullptr;
};

Label& leftLabel(SceneObject& parent, const std::string& name, UiRect rect, const std::string& text,
                 float size);
Image& icon(SceneObject& parent, const std::string& name, UiRect rect, std::string_view picture,
            UiColor color);
// A modal panel: a shade over the whole screen with a card in the middle, hidden.
SceneObject& modal(SceneObject& parent, const std::string& name, UiRect box);
// The card of a modal panel.
SceneObject& boxOf(SceneObject& modalObject);

} // namespace garagekit
} // namespace rr
