#pragma once

#include "platform/ui/Widget.h"

#include <string>

namespace rr {

class Button;
class GamePlayController;
class SceneObject;

// The race's panels over the track: the pause menu, the failure and revive panels, the results
// with their claim buttons, the like, rate and car offers, and the tutorial pictures that point
// into them. Every button is bound to the race controller's method for it; its name stays the
// object name players' scripts press.
class RacePanels {
  public:
    // The race screen's colours, shared with its top bar and its readouts.
    static constexpr UiColor glass{0.04f, 0.06f, 0.14f, 0.78f};
    static constexpr UiColor card{0.12f, 0.15f, 0.3f, 0.96f};
    static constexpr UiColor gold{1.0f, 0.8f, 0.25f, 1.0f};
    static constexpr UiColor green{0.2f, 0.7f, 0.3f, 1.0f};
    static constexpr UiColor grey{0.3f, 0.32f, 0.42f, 1.0f};
    // The AdMob banner takes the top 100 reference units, the Audience banner the bottom 100
    // while a panel is open: the race's own top row and panels sit between them.
    static constexpr float belowBanner = 110.0f;

    // The two buttons of the results that the tutorial points at.
    struct ResultButtons {
        Button* claim;
        Button* next;
    };

    // A button that runs the race controller's `pressed` for as long as the controller lives.
    static Button& button(SceneObject& parent, GamePlayController& race, const std::string& name,
                          UiRect rect, const std::string& caption, UiColor color,
                          void (GamePlayController::*pressed)());
    // The pause, failure, results and offer panels, hidden, in drawing order.
    static ResultButtons panels(SceneObject& canvas, GamePlayController& race);
    // The race tutorial's pictures, drawn over the panels they point into.
    static void tutorials(SceneObject& canvas, SceneObject& controls, const ResultButtons& results,
                          GamePlayController& race);
};

} // namespace rr
