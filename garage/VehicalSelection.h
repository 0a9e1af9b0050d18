#pragma once

#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"
#include "platform/store/KeyValueStore.h"
#include "shell/SceneId.h"

#include <memory>
#include <string>
#include <vector>

namespace rr {

class Label;
class ProgressStore;
class SceneObject;

// The simpler showroom: its cars are pre-placed objects browsed one step at a time with two
// arrows, and a locked car is bought with coins only.
class VehicalSelection : public Script {
  public:
    std::vector<Ref<SceneObject>> vehicalList; // one per vehicle index 0 to 9
    std::vector<Ref<SceneObject>> properties;
    std::vector<std::string> price; // decimal texts
    Ref<Label> priceText;
    Ref<Label> totalCoins;
    Ref<SceneObject> _lock;
    Ref<SceneObject> UnlockPanel;
    Ref<SceneObject> lockPanel;
    Ref<SceneObject> leftArrow;
    Ref<SceneObject> rightArow;
    Ref<SceneObject> SoundPlay;
    Ref<SceneObject> priceLabel;
    int count = 0;
    bool isbool = false;
    int earn = 0;
    // The scenes its back and next buttons load, by build position.
    int backScene = SceneId::Splash.position;
    int nextScene = SceneId::ModeSelection.position;

    void onCreate() override;
    void right();
    void left();
    void BuyVehical();
    void UnlockYes();
    void UnlockNo();
    void LockOk();
    void Back();
    void Next();
    void MainMenuCar_Setting();
    void btnClickSound();

  private:
    ProgressStore& store();
    int lastIndex() const;
    void showDisplay();
    void showOnly(int index);
    void choose();
};

} // namespace rr
