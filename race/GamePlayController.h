#pragma once

#include "ads/AdSequenceId.h"
#include "ads/RaceRewardDoubler.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Material.h"
#include "platform/render/Sky.h"
#include "platform/runtime/Ref.h"
#include "shell/CareerMode.h"
#include "shell/StoreKey.h"
#include "shell/StorePages.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace rr {

class Image;
class Label;
class ProgressStore;
class Runtime;
class SceneObject;
class SteeringChoice;
struct RaceOutcome;
struct TutorialMove;

// The controller of both career race scenes (each CareerMode's raceScene), on the object
// "GameController". At creation it shows the chosen level, puts the chosen car at "SpawnPoint"
// with its stored upgrades and steering mode and starts the race timer; during the race it runs
// the pause menu and the steering buttons; after the finish line it grades the time, pays the
// level's coins, score and stars once, unlocks the next level and leads on.
class GamePlayController : public RaceRewardDoubler {
  public:
    // The career mode raced, handed by the scene builder; null outside both modes.
    const CareerMode* career = nullptr;

    // Scene references and state, in the order the game declares them.
    std::vector<Ref<SceneObject>> vehicals; // car templates by vehicle index
    std::vector<Ref<SceneObject>> levels;   // level tracks by level index
    std::vector<Sky> skyboxes;              // the last one is never drawn
    std::shared_ptr<Material> meterials;
    int score = 0; // this level's score
    int star = 0;  // this level's stars
    float s = 0.0f;
    Ref<SceneObject> completePanel;
    Ref<SceneObject> onClaimActiveButtons;
    Ref<SceneObject> hideClaimButton;
    Ref<SceneObject> failPanel;
    Ref<SceneObject> pausPanel;
    Ref<SceneObject> RevivePanel;
    Ref<SceneObject> rateusPanel;
    Ref<SceneObject> likePanel;
    Ref<Label> coinsText;
    Ref<Label> scoreText;
    Ref<Label> StarText;
    Ref<Image> reviveFill;
    Ref<Label> levelNumber;
    std::array<Ref<Image>, 3> starsprite;
    std::array<Ref<Label>, 2> cliamText;
    std::array<Ref<Image>, 4> tutStates;
    Ref<SceneObject> CivicUnlockPanel;
    Ref<SceneObject> tildaybtn;
    Ref<SceneObject> steeringbtn;
    Ref<SceneObject> LRbtn;
    ClipPtr completesound;
    ClipPtr onClaimSound;
    ClipPtr scoreCountSound;
    Ref<SceneObject> followCamera;
    Ref<SceneObject> FinishCamera;
    Ref<SceneObject> soundPlay;
    Ref<SceneObject> bg;
    Ref<SceneObject> upperBar;
    Ref<Label> timetext;
    Ref<Label> totalScorShow;
    Ref<Label> totalCoinsShow;
    bool isWin = false;
    // Written by the race and kept for the scene data that names them.
    bool isReviveTime = false;
    bool isupgradeChildEnable = false;
    float revieTime = 4.0f;
    Ref<SceneObject> vehical; // template of the chosen car
    bool isScoreRound = false;
    bool isCoinsRound = false;
    bool istimerRuning = false;
    int scoreCounter = 0;
    int coinsCounter = 0;
    bool islevelComplete = true;
    bool isscoreReduce = true;
    int level = 0;
    int addder = 0;
    Ref<SceneObject> car; // the car created for this race
    float timer = 0.0f;
    int CoinsStar = 0;

    // The cross-promotion buttons and the rate-us page, from the scene set-up.
    StorePages storePages;

    // The live controller of the loaded race scene, or null.
    static GamePlayController* instance(Runtime& runtime);
    // The coin reward of the current level; it keeps its value across scene loads.
    static int& coins(Runtime& runtime);

    // Race start and the race screen.
    void levelsScene();
    void StuntLevel();
    void carControl();
    void ChangeSkyboxes();
    void MaterialColor_Changer();
    void upperBarEnabler();
    void btnClickSound();

    // The race's buttons, each bound by the scene builder to the button it builds. The pause
    // menu and the failure panel:
    void pausePressed();   // "Paus"
    void resumePressed();  // "Resume"
    void homePressed();    // "Home"
    void restartPressed(); // "Restart"
    void wheelChosen();    // "Steering"
    void tiltChosen();     // "Tilday"
    void arrowsChosen();   // "LRbtn"
    void revivePressed();  // "Revive"
    // A cross-promotion button of the top bar, by its object name in the settings.
    void promotionPressed(std::string_view button);
    // The results and the offers over them:
    void claimPressed();      // "Claim"
    void claimTwicePressed(); // "Claim*2"
    void nextPressed();       // "Next"
    void rateYes();           // "Yes"
    void rateNo();            // "No"
    void likeYes();           // "LikeYes"
    void likeNo();            // "LikeNo"
    void civicYes();          // "CivicYes"
    void civicNo();           // "CivicNo"

    // Results and rewards.
    void Complete();
    void ShowClaimPanel();
    void CompletePanelDelay();
    void Starscheck();
    void TotalCoinsAssign(int number);
    void HideCliamPanel();
    void Claim2() override;
    void Fail();
    // Kept for the scene that may wire them; the race itself calls neither.
    void ReviveReward();
    void isReduceMethed();
    void showStarSprite_1();
    void showStarSprite_2();
    void showStarSprite_3();

    // The vehicle package's throttle report: ends the first race tutorial step.
    void throttleReported(float throttle);

    // A claim was accepted this race: the results are paid (or about to be) and never again.
    bool claimed() const { return claimAccepted; }

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

    // Hides and shows the race's tutorial pictures as a tutorial move says.
    void showCoachMarks(const TutorialMove& move);

  private:
    ProgressStore& store() const;
    bool firstMode() const;
    const CareerMode& keysMode() const;
    // The chosen level's key in the career mode being raced.
    StoreKey levelKey() const;
    void showLevel(const StoreKey& levelKey);
    void spawnCar();
    void tuneCar(SceneObject& created, int vehicle);
    SteeringChoice steering() const;
    void runCounters();
    void setTimeScale(float scale);
    void pauseAudio(bool paused);
    void leaveToGarage();
    bool advanceLevelKey();
    bool adsOn() const;
    void pauseRace(bool askForAd);
    void report(const RaceOutcome& outcome);
    void showStars(int grade);
    void acceptClaim();
    void offerPanels();
    void setTutorial(int picture, bool shown);
    // The pictures, then the move's time scale.
    void showTutorial(const TutorialMove& move);
    void setShown(const Ref<SceneObject>& target, bool shown);
    int levelIndexOf(const StoreKey& key) const;

    bool claimAccepted = false;
    bool resultsPaid = false;
};

} // namespace rr
