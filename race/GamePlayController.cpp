/*
 * Runs a career race from scene load to the way out. onCreate shows the chosen track, spawns and
 * tunes the car and starts the timer. Complete stops the timer and, after a delay, ShowClaimPanel
 * grades the time into a coin reward. An accepted claim leads, after another delay, to
 * CompletePanelDelay, which settles the reward, starts the counters that onFrame advances and
 * reveals the stars. The coin reward lives in the GameSession, the progress in the ProgressStore.
 * The flags islevelComplete, claimAccepted and resultsPaid keep the finish, the claim and the
 * payment from happening twice.
 */
#include "race/GamePlayController.h"

#include "ads/AdManager.h"
#include "ads/RewardManager.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/vehicle/VehicleController.h"
#include "race/BackCameraView.h"
#include "race/CarTuning.h"
#include "race/LevelRewardTable.h"
#include "race/PanelPopIn.h"
#include "race/RaceAds.h"
#include "race/RaceResults.h"
#include "race/RaceStart.h"
#include "race/SoundPlay.h"
#include "race/SteeringChoice.h"
#include "race/StepAwayPause.h"
#include "race/playercontroller.h"
#include "services/GPGManager.h"
#include "shell/GameSession.h"
#include "shell/GarageMusic.h"
#include "shell/ProgressStore.h"
#include "shell/Tutorial.h"

#include <string>

namespace rr {

namespace {

// A label the scene doesn't have is skipped, so callers need no check of their own.
void setLabel(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.get())
        l->text = text;
}

void setImageShown(const Ref<Image>& image, bool shown) {
    if (Image* i = image.get())
        i->object().setActive(shown);
}

// The claim buttons must stop reacting the moment a claim is accepted, not one second later
// when their row is hidden.
void lockButtons(SceneObject& root) {
    // The walk covers the root itself and all its descendants, so a button nested deep in the row
    // is locked too.
    if (Button* button = root.get<Button>())
        button->interactable = false;
    for (const auto& child : root.children())
        lockButtons(*child);
}

} // namespace

// A controller whose object is already destroyed counts as absent, even while the slot still holds
// it.
GamePlayController* GamePlayController::instance(Runtime& runtime) {
    GamePlayController* live = runtime.instanceSlot<GamePlayController>().get();
    return live && !live->object().destroyed() ? live : nullptr;
}

// Returns a reference into the session, so callers change the reward in place: TotalCoinsAssign
// sets it and Claim2 doubles it.
int& GamePlayController::coins(Runtime& runtime) {
    return GameSession::of(runtime).raceCoins;
}

ProgressStore& GamePlayController::store() const {
    return ProgressStore::of(runtime());
}

// Modes are compared by address. With a null career this is false, so onCreate takes the
// StuntLevel path, which agrees with keysMode falling back to the second mode.
bool GamePlayController::firstMode() const {
    return career == &CareerMode::first();
}

// A race that no builder gave a mode keeps to the second mode's keys, and its level never moves
// on (advanceLevelKey).
const CareerMode& GamePlayController::keysMode() const {
    return career ? *career : CareerMode::second();
}

StoreKey GamePlayController::levelKey() const {
    return keysMode().levelKey;
}

// ---- scene creation -------------------------------------------------------------------------

void GamePlayController::onCreate() {
    // restartPressed reloads the scene without resuming the audio that pauseRace or Fail paused,
    // so the new controller resumes it here.
    pauseAudio(false);
    runtime().instanceSlot<GamePlayController>() = this;
    publishRewardDoubler();
    ProgressStore& saved = store();
    if (saved.getInt(keys::ADD) == 1)
        RaceAds::showBanner(runtime());
    RaceAds::hideAudienceBanner(runtime());
    // The results offer a doubled reward for a video: have one ready by the finish line.
    if (AdManager* ads = AdManager::Instance(runtime()))
        ads->prepareSequence(RewardManager::rewardedSequence);
    // The screen never sleeps during a race: the window keeps the screen saver off throughout.
    if (firstMode())
        levelsScene();
    else
        StuntLevel();
    // The car must exist before the lines below choose its steering and before the timer starts.
    spawnCar();
    RaceStart::seedKeys(saved);
    carControl();
    ChangeSkyboxes();
    // Stepping away mid-race opens the pause menu, with no ad.
    StepAwayPause::listen(*this, [self = Ref<GamePlayController>(this)] {
        // The callback holds a Ref and looks it up when called, so it does nothing once the
        // controller is gone.
        if (GamePlayController* race = self.get())
            race->pauseRace(false);
    });
    istimerRuning = true;
}

void GamePlayController::onDestroy() {
    // The slot is cleared only while it still points here; a newer controller that has already
    // registered itself keeps its place.
    if (runtime().instanceSlot<GamePlayController>().get() == this)
        runtime().instanceSlot<GamePlayController>().reset();
}

// The index is worked out against the number of tracks in the scene, or against the reward table's
// level count when the scene lists none.
int GamePlayController::levelIndexOf(const StoreKey& key) const {
    const int count =
        levels.empty() ? LevelRewardTable::levelCount : static_cast<int>(levels.size());
    return RaceStart::levelIndex(store(), key, count);
}

void GamePlayController::levelsScene() {
    showLevel(keys::SelectedLevel);
}

void GamePlayController::StuntLevel() {
    showLevel(keys::SelectedLevel1);
}

void GamePlayController::showLevel(const StoreKey& chosen) {
    // Levels are stored from 0 and shown from 1: index 4 activates levels[4] and reads "Level :
    // 5". Without a matching track the label is still written. The other tracks are left as the
    // scene has them.
    level = levelIndexOf(chosen);
    if (level < static_cast<int>(levels.size()))
        if (SceneObject* track = levels[static_cast<std::size_t>(level)].get())
            track->setActive(true);
    setLabel(levelNumber, "Level : " + std::to_string(level + 1));
}

void GamePlayController::spawnCar() {
    // vehical keeps the template and car the object made for this race. When nothing was created,
    // car stays empty and hiding it later does nothing.
    const RaceStart::Car placed = RaceStart::placeCar(runtime(), vehicals, store());
    vehical = placed.chosen;
    if (placed.created) {
        car = placed.created;
        tuneCar(*placed.created, placed.vehicle);
    }
}

void GamePlayController::tuneCar(SceneObject& created, int vehicle) {
    ProgressStore& saved = store();
    // The stored tuning and both callbacks are in place before the controller is enabled, and the
    // object is activated after its body has been released from kinematic mode.
    if (VehicleController* drive = created.getInChildren<VehicleController>(true)) {
        CarTuning::read(saved.store(), vehicle, GameSession::of(runtime()).tuningWarned)
            .applyTo(*drive);
        drive->reportThrottleTo(*this, [this](float throttle) { throttleReported(throttle); });
        // The rear view is looked up at every report, so it may appear later than the car or be
        // missing altogether.
        drive->reportReverseTo(*this, [&rt = runtime()](bool reversing) {
            if (BackCameraView* rearView = BackCameraView::instance(rt))
                rearView->isCamera = reversing;
        });
        drive->setEnabled(true);
    }
    if (RigidBody* body = created.getInChildren<RigidBody>(true))
        body->setKinematic(false);
    created.setActive(true);
    setShown(followCamera, true);
}

void GamePlayController::carControl() {
    // The wheel keeps what the buttons and the package have (a restart keeps them).
    steering().restore(runtime(), store().getInt(keys::CarControl));
}

SteeringChoice GamePlayController::steering() const {
    return {tildaybtn, steeringbtn, LRbtn};
}

void GamePlayController::ChangeSkyboxes() {
    RaceStart::drawSky(runtime(), skyboxes);
}

void GamePlayController::MaterialColor_Changer() {
    // "#00FF35", the track trim green.
    if (Material* m = meterials.get())
        m->color = glm::vec4(0.0f, 1.0f, 53.0f / 255.0f, 1.0f);
}

// ---- per frame ------------------------------------------------------------------------------

void GamePlayController::onFrame() {
    // The timer runs from onCreate until Complete clears the flag; its value is the race time that
    // is graded, shown and settled.
    if (istimerRuning)
        timer += runtime().clock().deltaTime();
    runCounters();
}

// Called every frame, but idle until CompletePanelDelay raises the two flags. The rounds end
// independently of each other.
void GamePlayController::runCounters() {
    // The counter is tested after its step, so the label never passes the score: 60 shows 10 to 60
    // over six frames, and the seventh, reaching 70, ends the round.
    if (isScoreRound) {
        scoreCounter += 10;
        if (scoreCounter > score)
            isScoreRound = false;
        else
            setLabel(scoreText, std::to_string(scoreCounter));
    }
    if (isCoinsRound) {
        // A step of 0 would count for ever, playing the tick every frame.
        coinsCounter += addder > 0 ? addder : coins(runtime()) + 1;
        if (coinsCounter > coins(runtime())) {
            isCoinsRound = false;
            // The steps rarely land on the reward itself (level 3 counts 1566 of 1575): the
            // total ends at what the player now holds.
            setLabel(totalCoinsShow, std::to_string(store().getInt(keys::earn)));
        } else {
            SoundPlay::once(soundPlay, scoreCountSound);
            setLabel(coinsText, std::to_string(coinsCounter));
            // The reward is already in "earn": the total counts up from what the player had.
            const int before = store().getInt(keys::earn) - coins(runtime());
            // With 2000 in "earn" after a reward of 500, before is 1500, and a counter at 100
            // shows 1600.
            setLabel(totalCoinsShow, std::to_string(before + coinsCounter));
        }
    }
}

// Reports below 0.1 count as no throttle. Every stronger one is passed on, not just the first, so
// the tutorial has to cope with repeats.
void GamePlayController::throttleReported(float throttle) {
    if (throttle < 0.1f)
        return;
    ProgressStore& saved = store();
    showTutorial(Tutorial(saved).advance(TutorialEvent::ThrottlePressed));
}

// ---- shared pieces --------------------------------------------------------------------------

void GamePlayController::upperBarEnabler() {
    // The labels take the stored totals at once. After a payment, runCounters overwrites the coin
    // total from the next frame to count it up.
    setShown(upperBar, true);
    ProgressStore& saved = store();
    setLabel(totalScorShow, std::to_string(saved.getInt(keys::Score)));
    setLabel(totalCoinsShow, std::to_string(saved.getInt(keys::earn)));
    setLabel(StarText, std::to_string(saved.getInt(keys::TotalStars)));
}

void GamePlayController::btnClickSound() {
    SoundPlay::click(soundPlay, store());
}

void GamePlayController::setShown(const Ref<SceneObject>& target, bool shown) {
    if (SceneObject* o = target.get())
        o->setActive(shown);
}

// Hiding comes first, so a picture named in both lists ends up shown.
void GamePlayController::showCoachMarks(const TutorialMove& move) {
    for (const CoachMark& mark : move.hidden(TutorialScreen::Race))
        setTutorial(mark.picture, false);
    for (const CoachMark& mark : move.shown(TutorialScreen::Race))
        setTutorial(mark.picture, true);
}

void GamePlayController::showTutorial(const TutorialMove& move) {
    showCoachMarks(move);
    // A move without a time scale leaves the clock as it is, so callers that need a running clock
    // set it before calling this.
    if (const std::optional<float> scale = move.timeScale())
        setTimeScale(*scale);
}

// Picture numbers outside tutStates are ignored; with its four entries, 0 to 3 are valid.
void GamePlayController::setTutorial(int picture, bool shown) {
    if (picture >= 0 && static_cast<std::size_t>(picture) < tutStates.size())
        setImageShown(tutStates[static_cast<std::size_t>(picture)], shown);
}

void GamePlayController::setTimeScale(float scale) {
    runtime().clock().setTimeScale(scale);
}

void GamePlayController::pauseAudio(bool paused) {
    if (AudioMixer* mixer = runtime().service<AudioMixer>())
        mixer->setPaused(paused);
}

void GamePlayController::leaveToGarage() {
    GarageMusic::returnToGarage(runtime());
}

// ---- buttons --------------------------------------------------------------------------------

void GamePlayController::pauseRace(bool askForAd) {
    // The ad is requested before the menu opens. StepAwayPause passes false and gets the same menu
    // without one.
    if (askForAd)
        RaceAds::request(runtime(), AdSequenceId::Interruption);
    btnClickSound();
    pauseAudio(true);
    setShown(pausPanel, true);
    upperBarEnabler();
    RaceAds::showAudienceBanner(runtime());
    setTimeScale(0.0f);
}

bool GamePlayController::adsOn() const {
    return store().getInt(keys::ADD) == 1;
}

void GamePlayController::pausePressed() {
    ProgressStore& saved = store();
    // An ad needs both the stored ad switch at 1 and a tutorial that allows interstitials at this
    // point.
    pauseRace(adsOn() && Tutorial(saved).interstitialsAllowed());
}

// Undoes pauseRace: the audience banner gives way to the normal one, the audio resumes, and the
// clock runs again.
void GamePlayController::resumePressed() {
    RaceAds::hideAudienceBanner(runtime());
    if (adsOn())
        RaceAds::showBanner(runtime());
    btnClickSound();
    pauseAudio(false);
    setShown(upperBar, false);
    setTimeScale(1.0f);
    setShown(pausPanel, false);
}

void GamePlayController::homePressed() {
    btnClickSound();
    if (adsOn())
        RaceAds::request(runtime(), AdSequenceId::ReturnHome);
    pauseAudio(true);
    setShown(upperBar, false);
    // The pause menu stopped the clock, which belongs to the runtime and not to this scene, so it
    // is set running before leaving.
    setTimeScale(1.0f);
    leaveToGarage();
}

// The clock is restarted before the reload; the audio is left to onCreate of the new scene.
void GamePlayController::restartPressed() {
    RaceAds::hideAudienceBanner(runtime());
    setTimeScale(1.0f);
    setShown(upperBar, false);
    runtime().reloadScene();
}

// The three steering handlers differ in the way they pass; all hand over the store, from which
// carControl restores the choice at the next race start.
void GamePlayController::wheelChosen() {
    ProgressStore& saved = store();
    steering().choose(runtime(), &saved, SteeringChoice::Way::Wheel);
}

void GamePlayController::tiltChosen() {
    ProgressStore& saved = store();
    steering().choose(runtime(), &saved, SteeringChoice::Way::Tilt);
}

void GamePlayController::arrowsChosen() {
    ProgressStore& saved = store();
    steering().choose(runtime(), &saved, SteeringChoice::Way::Arrows);
}

void GamePlayController::promotionPressed(std::string_view button) {
    storePages.openPromotion(runtime(), button);
}

void GamePlayController::revivePressed() {
    setTimeScale(1.0f);
    if (RewardManager* rewards = RewardManager::Instance(runtime()))
        rewards->RewardType = RewardId::DoubledLevelReward;
}

void GamePlayController::rateYes() {
    setShown(rateusPanel, false);
    store().setInt(keys::Rateus, 0);
    storePages.openRateUs(runtime());
}

// Refusing stores 1 where rateYes stores 0.
void GamePlayController::rateNo() {
    setShown(rateusPanel, false);
    store().setInt(keys::Rateus, 1);
}

// A player who likes the game is led straight to the rating panel; likeNo skips it and stores the
// same Rateus value as rateNo.
void GamePlayController::likeYes() {
    setShown(likePanel, false);
    store().setInt(keys::LikePanel, 0);
    setShown(rateusPanel, true);
}

void GamePlayController::likeNo() {
    setShown(likePanel, false);
    ProgressStore& saved = store();
    saved.setInt(keys::LikePanel, 0);
    saved.setInt(keys::Rateus, 1);
}

// Moves the level key on as nextPressed does, but goes to the garage instead of the level list.
void GamePlayController::civicYes() {
    advanceLevelKey();
    leaveToGarage();
}

void GamePlayController::civicNo() {
    setShown(CivicUnlockPanel, false);
}

void GamePlayController::claimPressed() {
    if (claimAccepted || islevelComplete)
        return; // paid once per race, and only for a finished one
    acceptClaim();
    ProgressStore& saved = store();
    showTutorial(Tutorial(saved).advance(TutorialEvent::ClaimPressed));
}

// Neither pays nor locks the buttons: the payment waits for Claim2. Until then the plain claim
// still works, and if it is taken first, Claim2 finds claimAccepted set and pays nothing more.
void GamePlayController::claimTwicePressed() {
    if (claimAccepted || islevelComplete)
        return;
    setTimeScale(1.0f);
    if (RewardManager* rewards = RewardManager::Instance(runtime()))
        rewards->RewardType = RewardId::DoubledLevelReward;
    RaceAds::request(runtime(), RewardManager::rewardedSequence);
}

void GamePlayController::Claim2() {
    if (claimAccepted || islevelComplete) {
        Log::info("race: a doubled reward arrived after the reward was claimed; not paid");
        return;
    }
    // Doubled before the claim is accepted, because CompletePanelDelay reads this value when it
    // settles: 1200 becomes 2400. The counter step stays the same, so the count takes twice as
    // long.
    coins(runtime()) *= 2;
    acceptClaim();
}

// Shared by both claims. The flag is set at once, while the payment follows a second later through
// HideCliamPanel, so a second claim in between is turned away.
void GamePlayController::acceptClaim() {
    claimAccepted = true;
    if (SceneObject* row = hideClaimButton.get())
        lockButtons(*row);
    HideCliamPanel();
}

// The level key of this race's mode goes up by one, never past the last level; the level list
// starts from it next time. True when the race was the mode's last level.
bool GamePlayController::advanceLevelKey() {
    if (!career)
        return false;
    ProgressStore& saved = store();
    const RaceResults::MoveOn next = RaceResults::moveOn(saved, *career);
    GameSession::of(runtime()).openingLevel = next.level;
    return next.pastLast;
}

void GamePlayController::nextPressed() {
    // Set before showTutorial, so a time scale carried by the tutorial move has the last word.
    setTimeScale(1.0f);
    ProgressStore& saved = store();
    showTutorial(Tutorial(saved).advance(TutorialEvent::NextPressed));
    setShown(upperBar, false);
    const bool pastLast = advanceLevelKey();
    // Tested after advanceLevelKey, so a mode that keeps its level under SelectedLevel is judged
    // by the new value. From 500 coins up, the player is sent to the garage; clearing Next stops
    // this from repeating until something sets it again.
    if (saved.getInt(keys::SelectedLevel) == 1 && saved.getInt(keys::earn) > 499 &&
        saved.getInt(keys::Next) == 1) {
        isupgradeChildEnable = true;
        saved.setInt(keys::Next, 0);
        leaveToGarage();
        return;
    }
    // A race without a mode gets false from advanceLevelKey and has no list scene, so neither
    // branch runs.
    if (pastLast) {
        // The mode is finished: back to the garage, the key left on the last level.
        leaveToGarage();
    } else if (career) {
        runtime().loadScene(career->listScene.name);
    }
}

// ---- results --------------------------------------------------------------------------------

void GamePlayController::Complete() {
    // islevelComplete starts true and turns false at the finish, so false means "finished" here,
    // in the claim handlers and in Fail. A second call returns at once and can't schedule the
    // claim panel again.
    if (!islevelComplete)
        return;
    islevelComplete = false;
    isscoreReduce = false;
    if (SceneObject* music = bg.get())
        if (AudioSource* source = music->get<AudioSource>())
            source->stop();
    SoundPlay::once(soundPlay, completesound);
    // Stopped now, so the two seconds before the panel don't count towards the race time.
    istimerRuning = false;
    invoke(2.0f, &GamePlayController::ShowClaimPanel);
}

// A grade of 0 or less leaves CoinsStar at its previous value, which is 0 in a new controller.
void GamePlayController::Starscheck() {
    if (const int grade = RaceResults::timeGrade(timer); grade > 0)
        CoinsStar = grade;
}

void GamePlayController::ShowClaimPanel() {
    setLabel(timetext, RaceResults::raceTimeText(timer));
    setShown(completePanel, true);
    // The order matters: Starscheck sets CoinsStar, TotalCoinsAssign turns it into coins, and the
    // two claim labels then read the plain and the doubled amount.
    Starscheck();
    ProgressStore& saved = store();
    Tutorial tutorial(saved);
    showTutorial(tutorial.advance(TutorialEvent::ClaimPanelShown));
    TotalCoinsAssign(levelIndexOf(levelKey()));
    setLabel(cliamText[0], std::to_string(coins(runtime())));
    setLabel(cliamText[1], std::to_string(coins(runtime()) * 2));
    // Asked after the tutorial has advanced, so the answer reflects the step just reached.
    if (saved.getInt(keys::ADD) == 1 && tutorial.interstitialsAllowed())
        RaceAds::request(runtime(), AdSequenceId::ReturnHome);
    RaceAds::showAudienceBanner(runtime());
}

// Index 1 with grade 3 gives 3 * 2000 / 8 = 750, times 1.6 = 1200 coins, counted in steps of 10.
// An index outside the table changes nothing, so the session keeps its earlier reward.
void GamePlayController::TotalCoinsAssign(int number) {
    const std::optional<LevelRewardTable::Row> row = LevelRewardTable::row(number);
    if (!row)
        return;
    coins(runtime()) = LevelRewardTable::coins(number, CoinsStar);
    addder = row->counterStep;
}

void GamePlayController::HideCliamPanel() {
    invoke(1.0f, &GamePlayController::CompletePanelDelay);
}

void GamePlayController::CompletePanelDelay() {
    // Guards the payment itself, whatever path or repeated timer leads here.
    if (resultsPaid)
        return;
    resultsPaid = true;
    ProgressStore& saved = store();
    // The coins passed here already include a doubling by Claim2. The level key hasn't moved yet,
    // since it advances in nextPressed or civicYes, so it still names the level just raced.
    const RaceOutcome outcome =
        RaceResults::settle(saved, keysMode(), levelIndexOf(levelKey()), coins(runtime()), timer);
    setShown(car, false);
    // Raised before score is assigned below, which is harmless because the counters next run in
    // onFrame, after this method has finished.
    isScoreRound = true;
    isCoinsRound = true;
    showStars(outcome.stars);
    star = outcome.stars;
    score = outcome.score;
    report(outcome);
    setShown(hideClaimButton, false);
    setShown(onClaimActiveButtons, true);
    offerPanels();
    if (SceneObject* panel = completePanel.get())
        if (PanelPopIn* animation = panel->get<PanelPopIn>())
            animation->setEnabled(false);
    upperBarEnabler();
    showTutorial(Tutorial(saved).advance(TutorialEvent::ResultsShown));
}

// Does nothing without the services object. The score posted is the running total, not this
// level's score.
void GamePlayController::report(const RaceOutcome& outcome) {
    GPGManager* services = GPGManager::Instance(runtime());
    if (!services)
        return;
    for (const int achievement : outcome.achievements)
        services->unlockAchievement(achievement);
    services->postScore(outcome.totalScore);
}

void GamePlayController::showStars(int grade) {
    // Each star won comes out after its delay, with its sound.
    using Reveal = void (GamePlayController::*)();
    constexpr Reveal reveals[] = {&GamePlayController::showStarSprite_1,
                                  &GamePlayController::showStarSprite_2,
                                  &GamePlayController::showStarSprite_3};
    // Indexed by grade, then by star, so row 0 is an unused filler. Grade 2 shows its stars after
    // 0.2 and 1.5 seconds; grades outside 1 to 3 show none.
    constexpr float delays[4][3] = {{}, {0.3f}, {0.2f, 1.5f}, {0.3f, 1.5f, 2.3f}};
    if (grade < 1 || grade > 3)
        return;
    for (int i = 0; i < grade; ++i)
        invoke(delays[grade][i], reveals[i]);
}

// The offers are independent, so more than one panel can open at the same time.
void GamePlayController::offerPanels() {
    const RaceResults::Offers offers = RaceResults::offers(store());
    if (offers.like)
        setShown(likePanel, true);
    if (offers.rate)
        setShown(rateusPanel, true);
    if (offers.car)
        setShown(CivicUnlockPanel, true);
}

void GamePlayController::showStarSprite_1() {
    SoundPlay::once(soundPlay, onClaimSound);
    setImageShown(starsprite[0], true);
}

void GamePlayController::showStarSprite_2() {
    SoundPlay::once(soundPlay, onClaimSound);
    setImageShown(starsprite[1], true);
}

void GamePlayController::showStarSprite_3() {
    SoundPlay::once(soundPlay, onClaimSound);
    setImageShown(starsprite[2], true);
}

void GamePlayController::Fail() {
    if (isWin || !islevelComplete)
        return; // a fall after the finish line changes nothing
    ProgressStore& saved = store();
    if (saved.getInt(keys::ADD) == 1 && Tutorial(saved).interstitialsAllowed())
        RaceAds::request(runtime(), AdSequenceId::Interruption);
    pauseAudio(true);
    setShown(failPanel, true);
    upperBarEnabler();
    setShown(RevivePanel, false);
    if (playercontroller* player = playercontroller::instance(runtime()))
        player->count = 3;
    RaceAds::showAudienceBanner(runtime());
    // Stops the clock behind the panel; revivePressed, restartPressed and homePressed set it
    // running again.
    setTimeScale(0.0f);
}

// Resumes the audio and hands over to the player object; the clock isn't touched here, as
// revivePressed has already set it to 1.
void GamePlayController::ReviveReward() {
    pauseAudio(false);
    isReviveTime = false;
    setShown(RevivePanel, false);
    if (playercontroller* player = playercontroller::instance(runtime()))
        player->Revive();
}

void GamePlayController::isReduceMethed() {
    isscoreReduce = true;
}

} // namespace rr
