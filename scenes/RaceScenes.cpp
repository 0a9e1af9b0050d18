#include "scenes/RaceScenes.h"

#include "content/CarModels.h"
#include "content/LevelPlacement.h"
#include "content/TrackBuilder.h"
#include "content/TrackLevel.h"
#include "content/TrackLibrary.h"
#include "garage/CarColorChanger.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/IconNames.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/ControlsCanvas.h"
#include "platform/vehicle/FinishCamera.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/RaceCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControls.h"
#include "platform/vehicle/VehicleSettings.h"
#include "race/BackCameraView.h"
#include "race/Booster.h"
#include "race/CarEffects.h"
#include "race/CarSounds.h"
#include "race/GamePlayController.h"
#include "race/KeyHint.h"
#include "race/NosRotator.h"
#include "race/PanelPopIn.h"
#include "race/RaceClock.h"
#include "race/SceneCameraRotator.h"
#include "race/Speedometer.h"
#include "race/StuntEnabler.h"
#include "race/playercontroller.h"
#include "scenes/RacePanels.h"
#include "scenes/SceneSettings.h"
#include "scenes/ScreenKit.h"
#include "shell/DeviceWords.h"
#include "shell/SaveNoticeBanner.h"
#include "shell/VolumeSetting.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace rr {

namespace {

constexpr UiColor glass = RacePanels::glass;
constexpr UiColor gold = RacePanels::gold;
constexpr UiColor green = RacePanels::green;
constexpr UiColor grey = RacePanels::grey;
constexpr float belowBanner = RacePanels::belowBanner;

// Where the pickups spin: added once the raced level has been built, which happens as the race
// controller shows it.
class LevelDressing : public Component {
  public:
    void onStart() override {
        for (SceneObject* pickup : runtime().findAllWithTag("NOS"))
            if (!pickup->get<NosRotator>())
                pickup->add<NosRotator>();
    }
};

// The bar of the way done from the start to the finish line, and the chosen steering's controls.
class RaceHud : public Component {
  public:
    std::vector<Ref<SceneObject>> levels;
    Ref<Image> progress;
    Ref<SceneObject> arrows[2];
    Ref<SceneObject> wheel;
    // The race time gives its corner to the top bar's totals while the bar is up.
    Ref<SceneObject> timeChip;
    Ref<SceneObject> upperBar;

    void onFrame() override {
        showSteering();
        showTime();
        const VehicleController* car = VehicleController::findPlayer(runtime());
        if (!car)
            return;
        const TrackLevel* level = raced();
        Image* bar = progress.get();
        if (!level || !bar)
            return;
        const TrackLayout& layout = level->layout();
        const glm::vec3 at = car->object().transform().position();
        // Searching the whole line every frame costs more than the race's physics: look near
        // where the car was a frame ago, and over the whole line only when it is not there (a
        // revive, a jump high above the road, a new level).
        where = layout.line.locate(at, where.segment, 60.0f);
        if (where.offset > 12.0f)
            where = layout.line.locate(at);
        const float along = where.distance - layout.spawnDistance;
        const float length = std::max(1.0f, layout.raceLength());
        bar->fillAmount = std::clamp(along / length, 0.0f, 1.0f);
    }

  private:
    void showTime() {
        SceneObject* chip = timeChip.get();
        const SceneObject* bar = upperBar.get();
        const bool on = !bar || !bar->activeSelf();
        if (chip && chip->activeSelf() != on)
            chip->setActive(on);
    }
    // Only the chosen way of steering is on screen: the wheel, the arrows, or neither (tilt).
    void showSteering() {
        const VehicleSettings& chosen = VehicleSettings::of(runtime());
        const bool arrowsOn = !chosen.steerByTilt && !chosen.steerByWheel;
        for (const Ref<SceneObject>& arrow : arrows)
            if (SceneObject* o = arrow.get(); o && o->activeSelf() != arrowsOn)
                o->setActive(arrowsOn);
        if (SceneObject* o = wheel.get(); o && o->activeSelf() != chosen.steerByWheel)
            o->setActive(chosen.steerByWheel);
    }

    // The place found in the last frame. Its segment is the starting hint for the next search, so
    // it has to survive between frames.
    DrivingLine::Place where;

    const TrackLevel* raced() const {
        // The raced level is whichever entry is active; the list itself does not change when the
        // level does. The first active one wins, entries whose object is gone are skipped, and the
        // result is null while no level is shown.
        for (const Ref<SceneObject>& entry : levels)
            if (const SceneObject* o = entry.get(); o && o->activeSelf())
                return o->get<TrackLevel>();
        return nullptr;
    }
};

// Hands the same object back, so that creating, hiding and storing it fit in one expression.
SceneObject& hidden(SceneObject& o) {
    o.setActive(false);
    return o;
}

// ---- levels and cars ------------------------------------------------------------------------

// Until the track files are provided, a race still has a course: a flat straight with a
// checkpoint and a pickup.
std::shared_ptr<const Track> fallbackTrack(int level) {
    // Three pieces of 60 make a course of 180. The gate is copied from the straight before its
    // flags are set, so the first and last pieces stay plain. The level counts from 0 but the name
    // from 1: level 0 is "Practice 1".
    auto track = std::make_shared<Track>();
    track->file = "built-in";
    track->name = "Practice " + std::to_string(level + 1);
    TrackPiece straight;
    straight.length = 60.0f;
    TrackPiece gate = straight;
    gate.checkpoint = true;
    gate.nitro = true;
    track->pieces = {straight, gate, straight};
    return track;
}

// With a track library the placing is left to LevelPlacement. Without one, the mode plays no part:
// both modes get the same practice straights, created inactive and named from "Level1" up to the
// number of levels per mode.
std::vector<SceneObject*> placeLevels(Scene& scene, Runtime& runtime, TrackMode mode) {
    if (const TrackLibrary* library = TrackLibrary::of(runtime))
        return LevelPlacement::place(scene, *library, mode);
    Log::warn("race: no track library; the levels are practice straights");
    std::vector<SceneObject*> levels;
    for (int i = 0; i < TrackLibrary::levelsPerMode; ++i) {
        SceneObject& level = hidden(scene.create("Level" + std::to_string(i + 1)));
        level.add<TrackLevel>(fallbackTrack(i));
        levels.push_back(&level);
    }
    return levels;
}

// The race copy of car `index`: drivable, with the player's trigger handler, and an autopilot
// that knows the raced level's line (for the demo and `drive on`).
void buildRaceCar(SceneObject& copy, int index, const std::vector<Ref<SceneObject>>& levels) {
    // Added to the position the copy already has, so the car starts 0.3 higher on the y axis than
    // the point it was placed at.
    copy.transform().setPosition(copy.transform().position() + glm::vec3(0.0f, 0.3f, 0.0f));
    CarModels::build(copy, index, CarModels::Use::Race);
    copy.add<playercontroller>();
    if (SceneObject* body = CarModels::paintedBody(copy))
        body->add<CarColorChanger>();
    // Nothing in this function adds an autopilot, so it is looked up only after the model has been
    // built. A copy without one is finished here and needs no driving line.
    Autopilot* pilot = copy.get<Autopilot>();
    if (!pilot)
        return;
    pilot->nitroButton = "NOS";
    // The path is taken once, when the car is copied, so the raced level must already be active by
    // then; otherwise the autopilot is given no path. Hidden levels are passed over, and if
    // several were active the last one would set the path.
    for (const Ref<SceneObject>& entry : levels)
        if (const SceneObject* level = entry.get(); level && level->activeSelf())
            if (const TrackLevel* track = level->get<TrackLevel>())
                pilot->setPath(track->drivingLine());
}

// Makes one hidden, tagged template per car, from "Car0" on. The template holds only a recipe: the
// real model and scripts are added by buildRaceCar() when a copy is made.
std::vector<Ref<SceneObject>> carTemplates(Scene& scene,
                                           const std::vector<Ref<SceneObject>>& levels) {
    std::vector<Ref<SceneObject>> cars;
    for (int i = 0; i < CarModels::count; ++i) {
        SceneObject& car = hidden(scene.create("Car" + std::to_string(i)));
        car.setTag(VehicleController::playerTag);
        // The index and the level list are captured by value, because the callback runs after this
        // function and its loop have ended. The list must therefore be complete when
        // carTemplates() is called: levels added to it later would not reach the cars.
        car.add<Prefab>([i, levels](SceneObject& copy) { buildRaceCar(copy, i, levels); });
        cars.emplace_back(&car);
    }
    return cars;
}

// Each sky starts from the defaults of Sky and sets only what differs. Day changes nothing but its
// name, and only dusk moves the sun. The controller receives the list in this order, so new
// entries shift the positions of those after them.
std::vector<Sky> skies() {
    Sky day;
    day.name = "day";
    Sky dusk;
    dusk.name = "dusk";
    dusk.zenith = {0.12f, 0.16f, 0.4f};
    dusk.horizon = {0.98f, 0.6f, 0.35f};
    dusk.sunDirection = {-0.4f, 0.2f, 0.9f};
    Sky haze;
    haze.name = "haze";
    haze.zenith = {0.4f, 0.55f, 0.75f};
    haze.horizon = {0.85f, 0.88f, 0.9f};
    // The last sky of the list is never drawn: kept for the night races to come.
    Sky night;
    night.name = "night";
    night.zenith = {0.02f, 0.03f, 0.08f};
    night.horizon = {0.1f, 0.12f, 0.2f};
    return {day, dusk, haze, night};
}

// ---- the world ------------------------------------------------------------------------------

struct Cameras {
    // Both objects are made in the scene; this struct merely carries the pointers back to race(),
    // which gives them to the controller and passes the race camera on to the intro as well.
    SceneObject* race;
    SceneObject* finish;
};

// The race and finish cameras start as inactive objects. The mirror is different: its object stays
// active and only its Camera is switched off, so BackCameraView sits on an active object. The
// depths set in this scene step up from the intro camera (1) to the finish camera (2) and the
// mirror (3).
Cameras cameras(Scene& scene) {
    SceneObject& raceView = scene.create("RaceCamera");
    Camera& raceLens = raceView.add<Camera>();
    raceLens.fieldOfView = 60.0f;
    raceView.add<FollowCamera>();
    raceView.add<RaceCamera>();
    hidden(raceView);

    SceneObject& finish = hidden(scene.create("FinishCamera"));
    finish.add<Camera>().depth = 2;
    finish.add<FinishCamera>();

    // The mirror: a strip at the top of the screen, on while the car reverses.
    SceneObject& back = scene.create("BackCamera");
    Camera& mirror = back.add<Camera>();
    mirror.depth = 3;
    // Fractions of the screen: 0.35 from the left and 0.3 wide leaves 0.35 on the right, so the
    // strip is centred.
    mirror.viewport = {0.35f, 0.02f, 0.3f, 0.18f};
    mirror.setEnabled(false);
    FollowCamera& behind = back.add<FollowCamera>();
    behind.distance = -4.0f; // in front of the car, looking back
    behind.height = 1.6f;
    back.add<BackCameraView>();
    return {&raceView, &finish};
}

// Returns the runtime the scene is built on.
Runtime& world(Scene& scene) {
    Environment& look = scene.create("Environment").add<Environment>();
    look.fogStart = 120.0f;
    look.fogEnd = 600.0f;
    SceneObject& sun = scene.create("Sun");
    sun.transform().setLocalEuler({50.0f, -30.0f, 0.0f});
    sun.add<Light>();
    scene.create("StuntEnabler").add<StuntEnabler>();
    scene.create("LevelDressing").add<LevelDressing>();
    return look.object().runtime();
}

void sounds(Scene& scene, GamePlayController& race) {
    const ClipLibrary* library = race.runtime().service<ClipLibrary>();
    auto clip = [library](const char* name) { return library ? library->clip(name) : nullptr; };
    race.completesound = clip("complete");
    race.onClaimSound = clip("star");
    race.scoreCountSound = clip("coin");
    SceneObject& click = scene.create("SoundPlay");
    AudioSource& clicks = click.add<AudioSource>();
    clicks.clip = clip("click");
    clicks.ignoresPause = true;
    click.add<VolumeSetting>(keys::Sound); // the clicks and the results' one-shots
    race.soundPlay = &click;
    SceneObject& music = scene.create("Bg");
    AudioSource& loop = music.add<AudioSource>();
    loop.clip = library && library->has("music1") ? library->clip("music1") : nullptr;
    loop.loop = true;
    loop.playOnEnable = true;
    music.add<VolumeSetting>(keys::Music);
    race.bg = &music;
    CarSounds::build(scene.create("CarSounds"), library);
}

// ---- the screen -----------------------------------------------------------------------------

// Beside a control, at `y` from its top, the key or pad button that works it while the keys or a
// pad drive.
void keyHint(SceneObject& control, float width, ControlHints::Action action, float y) {
    Label& hint = ScreenKit::label(control, control.name() + "Hint", {0, y, width, 26}, "", 22.0f);
    hint.color = {1.0f, 1.0f, 1.0f, 0.9f};
    hint.object().add<KeyHint>().action = action;
}

// The arrows, pedals, wheel and the nitro button; hidden by the intro until it ends.
SceneObject& drivingControls(SceneObject& canvas, const SceneSettings& settings) {
    SceneObject& board = canvas.addChild("DrivingControls");
    board.add<ControlsCanvas>(settings.race.controlsTag);
    VehicleControls& controls = board.add<VehicleControls>();
    using Action = ControlHints::Action;
    // Each with its key hint under it.
    auto pad = [&](const char* name, UiRect rect, std::string_view icon, VehicleControls::Pad p,
                   Action action) {
        Button& b = ScreenKit::button(board, name, rect, "");
        b.picture = std::string(icon);
        b.color = {0.1f, 0.12f, 0.2f, 0.6f};
        controls.bind(b, p);
        keyHint(b.object(), rect.width, action, rect.height + 2);
    };
    pad("SteerLeft", {30, 560, 130, 130}, IconNames::arrowLeft, VehicleControls::Pad::Left,
        Action::Left);
    pad("SteerRight", {180, 560, 130, 130}, IconNames::arrowRight, VehicleControls::Pad::Right,
        Action::Right);
    pad("Brake", {960, 580, 120, 110}, IconNames::pedalBrake, VehicleControls::Pad::Brake,
        Action::Brake);
    pad("Throttle", {1110, 540, 140, 150}, IconNames::pedalThrottle, VehicleControls::Pad::Throttle,
        Action::Throttle);
    Slider& wheel = board.addChild("SteeringWheel").add<Slider>();
    wheel.rect = {40, 620, 300, 50};
    wheel.minValue = -1.0f;
    wheel.maxValue = 1.0f;
    wheel.onValueChanged([&controls](float turn) { controls.setWheel(turn); });
    Image& wheelIcon =
        ScreenKit::panel(wheel.object(), "SteeringWheelIcon", {105, -45, 50, 40}, {1, 1, 1, 0.8f});
    wheelIcon.picture = std::string(IconNames::steeringWheel);
    keyHint(wheel.object(), 300, Action::Wheel, 52);
    return board;
}

void steeringShown(RaceHud& hud, SceneObject& board) {
    // The widgets are found by the names drivingControls() gave them; a rename there has to be
    // repeated here.
    hud.arrows[0] = board.findChild("SteerLeft");
    hud.arrows[1] = board.findChild("SteerRight");
    hud.wheel = board.findChild("SteeringWheel");
}

void nitro(SceneObject& canvas, SceneObject& controls) {
    Button& button = ScreenKit::button(canvas, "NOS", {1130, 390, 120, 120}, "");
    button.picture = std::string(IconNames::nitro);
    button.color = {0.9f, 0.35f, 0.1f, 0.85f};
    keyHint(button.object(), 120, ControlHints::Action::Nitro, -28);
    Booster& booster = button.object().add<Booster>();
    booster.racer = &controls;
    Booster::addWhoosh(button.object(), button.object().runtime().service<ClipLibrary>());
    Image& tankBg = ScreenKit::panel(canvas, "NosTankBg", {1130, 515, 120, 14}, grey);
    Image& tank = ScreenKit::panel(tankBg.object(), "NosTank", {0, 0, 120, 14}, gold);
    tank.fillAmount = 0.0f;
    booster.fillBg = &tankBg;
    booster.fillNos = &tank;
    // The flame itself burns at the car's exhausts (its effects follow the booster); this is
    // the switch the booster flips while the button is held, drawing nothing of its own, as in
    // free drive. The tank shows once there is nitro.
    booster.nosPartical = &hidden(canvas.addChild("NosPartical"));
    hidden(tankBg.object());
}

RaceHud& hud(Scene& scene, SceneObject& canvas, SceneObject& controls, GamePlayController& race,
             const std::vector<Ref<SceneObject>>& levels) {
    // Esc pauses, when nothing covers the button.
    Button& paus = RacePanels::button(canvas, race, "Paus", {20, belowBanner, 80, 70}, "II", grey,
                                      &GamePlayController::pausePressed);
    paus.back = true;
    keyHint(paus.object(), 80, ControlHints::Action::Pause, 72);
    Label& level =
        ScreenKit::label(canvas, "LevelNumber", {440, belowBanner, 400, 44}, "Level : 1", 34.0f);
    race.levelNumber = &level;
    Image& track =
        ScreenKit::panel(canvas, "ProgressTrack", {440, belowBanner + 48, 400, 14}, grey);
    Image& done = ScreenKit::panel(track.object(), "Progress", {0, 0, 400, 14}, green);
    done.fillAmount = 0.0f;
    Image& dial = ScreenKit::panel(canvas, "Speedometer", {560, 640, 160, 60}, glass);
    ScreenKit::label(dial.object(), "SpeedText", {0, 8, 160, 44}, "0 km/h", 30.0f)
        .object()
        .add<Speedometer>();
    Image& clock = ScreenKit::panel(canvas, "RaceTimeChip", {1080, belowBanner, 180, 70}, glass);
    ScreenKit::label(clock.object(), "RaceTimeTitle", {0, 2, 180, 24}, "Time", 20.0f);
    Label& time = ScreenKit::label(clock.object(), "RaceTime", {0, 24, 180, 42}, "0 : 00.0", 32.0f);
    time.color = gold;
    time.object().add<RaceClock>();
    RaceHud& readout = scene.create("RaceHud").add<RaceHud>();
    readout.levels = levels;
    readout.progress = &done;
    readout.timeChip = &clock.object();
    steeringShown(readout, controls);
    return readout;
}

void upperBar(SceneObject& canvas, GamePlayController& race, const SceneSettings& settings) {
    Image& bar = ScreenKit::panel(canvas, "UpperBar", {0, 100, 1280, 70}, glass);
    // Each total under its own word: the score and the stars both have a star beside them.
    auto total = [&](const char* name, const char* title, float x, std::string_view icon,
                     UiColor ink) {
        Image& mark =
            ScreenKit::panel(bar.object(), std::string(name) + "Icon", {x, 13, 44, 44}, ink);
        mark.picture = std::string(icon);
        Label& caption = ScreenKit::label(bar.object(), std::string(name) + "Title",
                                          {x + 52, 4, 160, 22}, title, 18.0f);
        caption.align = Label::Align::Left;
        Label& l = ScreenKit::label(bar.object(), name, {x + 52, 24, 160, 40}, "0", 30.0f);
        l.align = Label::Align::Left;
        return &l;
    };
    race.totalCoinsShow = total("TotalCoins", "Coins", 760, IconNames::coin, gold);
    race.totalScorShow =
        total("TotalScore", "Score", 960, IconNames::star, {0.55f, 0.85f, 1.0f, 1.0f});
    race.StarText = total("TotalStars", "Stars", 1110, IconNames::star, gold);
    // The cross-promotion row shows with the bar: on the pause, failure and results screens.
    float x = 120.0f;
    for (const StorePages::Promotion& promo : settings.storePages.promotions) {
        Button& button =
            ScreenKit::button(bar.object(), promo.button, {x, 456, 240, 44}, "More games");
        button.color = {0.45f, 0.2f, 0.6f, 1.0f};
        button.onClick([target = Ref<GamePlayController>(&race), name = promo.button] {
            if (GamePlayController* live = target.get())
                live->promotionPressed(name);
        });
        x += 270.0f;
    }
    race.upperBar = &hidden(bar.object());
}

// The intro: a wide view behind the car with a pulsing "get ready" sign.
void intro(Scene& scene, SceneObject& raceCamera, const SceneSettings& settings) {
    SceneObject& view = scene.create("IntroCamera");
    view.add<Camera>().depth = 1;
    FollowCamera& wide = view.add<FollowCamera>();
    wide.distance = 14.0f;
    wide.height = 6.0f;
    // The sign is a child of the intro camera's object and not of the canvas, so it goes away
    // together with that camera.
    Image& sprite = ScreenKit::panel(view, "IntroSprite", {490, 250, 300, 120}, {1, 1, 1, 1});
    sprite.picture = std::string(IconNames::car);
    ScreenKit::label(sprite.object(), "IntroText", {0, 120, 300, 50}, "Get ready!", 40.0f);
    SceneCameraRotator& rotator = view.add<SceneCameraRotator>();
    rotator.timer = static_cast<float>(settings.race.introSeconds);
    rotator._sprite = &sprite.object();
    // cameras() left the race camera inactive; the rotator is given it here, along with the tag of
    // the controls, for the hand-over when the intro ends.
    rotator.raceCamera = &raceCamera;
    rotator.canvasTag = settings.race.controlsTag;
}

} // namespace

void RaceScenes::race(Scene& scene, const SceneSettings& settings, const CareerMode& career) {
    SceneObject& root = scene.create("RaceRoot");
    Runtime& runtime = root.runtime();
    PhysicsWorld::of(runtime);
    runtime.beginBuild();
    world(scene);
    const TrackMode mode = TrackLibrary::modeOf(career);
    std::vector<Ref<SceneObject>> levels;
    for (SceneObject* level : placeLevels(scene, runtime, mode))
        levels.emplace_back(level);
    const std::vector<Ref<SceneObject>> cars = carTemplates(scene, levels);
    const Cameras views = cameras(scene);

    SceneObject& controller = scene.create("GameController");
    GamePlayController& race = controller.add<GamePlayController>();
    race.career = &career;
    race.levels = levels;
    race.vehicals = cars;
    race.skyboxes = skies();
    race.storePages = settings.storePages;
    race.followCamera = views.race;
    race.FinishCamera = views.finish;
    sounds(scene, race);
    CarEffects::build(scene.create("CarEffects"), *views.race);

    SceneObject& canvas = scene.create("Canvas");
    SceneObject& controls = drivingControls(canvas, settings);
    nitro(canvas, controls);
    RaceHud& readout = hud(scene, canvas, controls, race, levels);
    const RacePanels::ResultButtons results = RacePanels::panels(canvas, race);
    upperBar(canvas, race, settings);
    readout.upperBar = race.upperBar;
    // Drawn over the panels they point into.
    RacePanels::tutorials(canvas, controls, results, race);
    SaveNoticeBanner::place(canvas, {300, belowBanner + 70, 680, 60});
    intro(scene, *views.race, settings);
    runtime.endBuild();
}

} // namespace rr
