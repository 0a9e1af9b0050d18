#pragma once

#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"
#include "shell/CareerMode.h"
#include "shell/StorePages.h"

#include <array>
#include <string>

namespace rr {

class Button;
class Image;
class Label;
class SceneObject;
struct TutorialMove;

// The mode screen (SceneId::ModeSelection): the two career modes open their level lists, free drive
// opens the city, back returns to the garage. Shows the counters, a loading picture with a bar
// that fills while the next scene loads, and the tutorial step that points at a mode.
class modeselection : public Script {
  public:
    // Icon names; one is drawn at random for the loading picture.
    std::array<std::string, 3> loadingSprite;
    // Coins, score, stars.
    std::array<Ref<Label>, 3> upperlayerText;
    Ref<SceneObject> loading;
    Ref<Image> loadingfill;
    Ref<Image> Tutstates;
    // The picture of the loading screen that takes the drawn loading sprite.
    Ref<Image> loadingPicture;
    // The cross-promotion buttons' pages.
    StorePages storePages;
    // The level list that levelselectionMode opens; nothing on this screen binds it, so it
    // opens the first career mode unless the scene says otherwise.
    std::string levelselectionModeScene{CareerMode::first().listScene.name};

    void onCreate() override;
    void onFrame() override;

    void SceneLoad(const std::string& sceneStatus);
    void FreeMode();
    void levelselectionMode();
    void back();
    // A cross-promotion button, bound to its page where the screen is built.
    void openPromotion(const StorePages::Promotion& page);
    // The same told by the button's object name; kept for its callers.
    void ButtonClick(const Button& pressed);
    void Tutstats();

  private:
    void openPendingLevelList();
    void showCoachMark(const TutorialMove& move);
};

} // namespace rr
