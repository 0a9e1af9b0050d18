#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"
#include "shell/CareerMode.h"

#include <array>
#include <string>

namespace rr {

class Image;
class Label;
class ProgressStore;
class SceneObject;
class ScrollRect;
struct TutorialMove;

// A career mode's level list (each CareerMode's listScene). Levels up to the mode's unlock value
// can be chosen; a chosen level is stored and its race scene loads 3 s later.
class levelselection : public Script {
  public:
    static constexpr int levelCount = 20;
    // The career mode listed, handed by the scene builder; null lists the first.
    const CareerMode* career = nullptr;

    std::array<std::string, 3> loadingSprite;
    std::array<Ref<SceneObject>, levelCount> levels;
    std::array<Ref<SceneObject>, levelCount> locked;
    std::array<Ref<Label>, 3> upperlayerText;
    Ref<SceneObject> loading;
    Ref<Image> loadingfill;
    // The scroll view whose content is the row of level buttons.
    Ref<ScrollRect> container;
    std::string LevelActive; // the list scene's name, kept for its callers
    Ref<Image> Tutstates;
    std::array<ClipPtr, 3> audioclip;
    // The picture of the loading screen that takes the drawn loading sprite.
    Ref<Image> loadingPicture;

    void onCreate() override;
    void onFrame() override;

    void levelClick(int number);
    void backBtn();
    void StuntRacing();
    void GTRacing();
    void unloackLevel();
    void unloackLevel1();
    void ImpossobleScene();
    void SceneLaod();
    void Tutstats();

  private:
    void prepareList(const FixedKey& levelKey, const FixedKey& positionKey);
    void showLocks(int unlockValue);
    void playListMusic();
    void showCoachMark(const TutorialMove& move);
};

} // namespace rr
