#pragma once

#include "garage/CarPurchase.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"
#include "shell/ProgressStore.h"
#include "shell/StorePages.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rr {

class Button;
class ColorPicker;
class Image;
class Label;
class KeyValueStore;
class Runtime;
class SceneObject;
class Slider;
struct TutorialMove;

// One face of a button: the picture and the caption it shows.
struct ButtonFace {
    std::string picture;
    std::string caption;
};

// The garage's controller: the main page (counters, settings, quit, free coins, play services),
// the showroom page (browse, buy, choose a car) and the upgrade panel's labels. Every field but
// the few that only the code sets is wired by the scene set-up; per-car arrays hold one entry per
// offered vehicle index.
class MainMenuController : public Script {
  public:
    // The controller of the garage that was created last, or null once it is gone.
    static MainMenuController* instance(Runtime& runtime);

    // Pages and panels.
    Ref<SceneObject> MainBg;
    Ref<SceneObject> CarBg;
    Ref<SceneObject> _settingPanel;
    Ref<SceneObject> _exitPanel;
    Ref<Slider> _musicSlider;
    Ref<Slider> _SoundSlider;
    Ref<Button> signinBtn;
    std::vector<Ref<Image>> TutStates;
    Ref<Label> coinsText;
    Ref<Label> scoreText;
    Ref<Label> StarText;
    Ref<SceneObject> music;
    Ref<SceneObject> sound;
    Ref<SceneObject> freeCoinsPanel;

    // Showroom.
    std::vector<Ref<SceneObject>> vehicalList; // car templates, one per vehicle index
    Ref<SceneObject> instantiatedCar;
    std::vector<Ref<SceneObject>> properties;
    std::vector<Ref<Image>> CarsNames;
    std::vector<std::string> price; // decimal texts, one per vehicle index
    std::vector<Ref<ColorPicker>> colorPickerList;
    std::vector<Ref<Image>> highlighter;
    Ref<Label> priceText;
    std::vector<std::string> CarStars; // star texts of cars 2, 4 and 7
    Ref<Label> CarStarText;
    Ref<SceneObject> CarStar;
    Ref<Label> totalCarSoretext;
    Ref<Label> totalCoins;
    Ref<Label> totalStarText;
    Ref<SceneObject> _lock;
    Ref<SceneObject> UnlockPanel;
    Ref<SceneObject> lockPanel;
    Ref<SceneObject> priceLabel;
    Ref<SceneObject> nextbtn;
    ButtonFace nextSprite; // nextbtn's select face
    ButtonFace buySprite;  // nextbtn's buy face
    Ref<SceneObject> CarPoint;
    Ref<SceneObject> CarParent;
    Ref<SceneObject> CarParentMover;
    float speed = 10.0f;
    float _carParentPosChanger = 0.0f;

    // Upgrade panel.
    Ref<SceneObject> upgradeParent;
    Ref<SceneObject> upgradeParentPanel;
    Ref<SceneObject> upgradeBtn;
    std::vector<Ref<SceneObject>> upgradePanel;
    Ref<SceneObject> upgradeHide;
    Ref<SceneObject> property;
    Ref<SceneObject> disableonUpgrade;
    std::vector<Ref<Label>> speedText;
    std::vector<Ref<Label>> speedCoinsText;
    std::vector<Ref<Label>> nitroText;
    std::vector<Ref<Label>> nitroCoinsText;
    std::vector<Ref<Label>> accelText;
    std::vector<Ref<Label>> accelCoinsText;
    std::vector<Ref<Label>> steeringText;
    std::vector<Ref<Label>> steeringCoinsText;
    std::vector<Ref<Image>> speedProperty;
    std::vector<Ref<Image>> nitroProperty;
    std::vector<Ref<Image>> accelProperty;
    std::vector<Ref<Image>> strProperty;
    std::vector<Ref<SceneObject>> lowHigh; // quality marks: low, medium, high
    Ref<SceneObject> upGradedPanel;
    Ref<SceneObject> lowBalancePanel;
    Ref<Button> simpleExit;
    Ref<Button> ExitUpgradePanel;
    Ref<Button> ExitUpgradeMain;

    // Set by the code only.
    int count = 0;
    bool iscameraMove = false;
    glm::vec3 carScale{1.0f};
    bool isbool = false;
    int earn = 0;

    // Scene references that nothing reads.
    Ref<SceneObject> CarsLogo;
    Ref<SceneObject> pickObject;
    Ref<SceneObject> carNameContainer;
    Ref<SceneObject> carCamera;
    Ref<SceneObject> CameraPos1;
    Ref<SceneObject> CameraPos2;
    Ref<SceneObject> qualityLeft;
    Ref<SceneObject> qualityRight;
    Ref<SceneObject> speedfillbar;

    // The cross-promotion buttons' pages.
    StorePages storePages;

    void onCreate() override;
    void onFrame() override;

    // Kept for its callers: the scene binds each button to its own method below; these find that
    // method by the button's object name, and a name no garage button has does nothing.
    void ButtonClick(Button& bt);
    void ButtonClick(const std::string& name);

    // Bound to the garage's controls; the buttons' object names are in the comments.
    void openShowroom();      // "Play"
    void openSettings();      // "Setting"
    void closeSettings();     // "SettingExit"
    void askToQuit();         // "Exit"
    void stayInGame();        // "No"
    void quitGame();          // "Yes"
    void openFreeCoins();     // "FreeCoins"
    void closeFreeCoins();    // "Back" of the free coins panel
    void openUpgradePanel();  // "Upgrade"
    void exitUpgradePanel();  // "ExitUpgradePanel"
    void leaveUpgradePanel(); // "UpgradeExit"
    // A cross-promotion button: opens the store page the settings give its name, if any.
    void openPromotion(const std::string& name);
    void Back();
    void StateOK();
    void MusicSlider();
    void SoundSlider();
    void quality();
    void quality1();
    void Achievement();
    void LeaderBoard();
    void CarContainer_Mover(float mover);
    void CointainerPos(float pos);

    // Called by code.
    void TotalCoinsTextUpdate();
    void btnClickSound();
    void MainMenuCar_Setting();
    void TutState();
    // Hides and shows the garage's tutorial pictures as a tutorial move says.
    void showCoachMarks(const TutorialMove& move);
    void CarPreferenceSet();
    void PreferenceSetting();
    void QualitySetting();
    void Sounds();

    // The showroom and purchase.
    void right(int Counter);
    void BuyVehical();
    void UnlockYes();
    void UnlockNo();
    void LockOk();

    // The upgrade panel.
    void UpgradCarPrefrenceSetting();
    void UpgradeState();
    void upgradeChildeEnabler();
    void UpgradePanel_Text();
    void upgradeTutorial();

    // A vehicle index this garage offers: it has a template and is one the showroom handles.
    bool offered(int index) const;
    // The car is the free one or its unlock key holds 1.
    bool owned(int index);

    void onDestroy() override;

  private:
    ProgressStore& progress();
    int selectedCar();
    void setCounters();
    void setShownEntries(int index, bool on);
    void hideAllEntries();
    void createShowroomCar(int index);
    void destroyShowroomCar();
    void followWithCamera();
    void closeUpgradePanel();
    void chooseCar();
    void bought(const CarPurchase::Outcome& outcome);
    void showInsufficient(const char* text);
    void setOverlay(int index, bool on);

    std::unique_ptr<KeyValueStore> ownStore; // only when the app provides none
    std::optional<ProgressStore> storeView;
};

} // namespace rr
