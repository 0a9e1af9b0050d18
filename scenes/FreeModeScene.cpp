/*
 * Assembles the free drive scene: the city and its sky, one switched-off car per model, the gift
 * template, the camera, the sounds and the whole screen layout. The city comes first because its
 * markers give the places for cars and gifts. The controller is created once the cars and the gift
 * exist and receives them with the settings; the bar, panels and menu then bind their buttons to
 * it and hand their labels and panels back. From then on the controller holds the shared state,
 * while the helpers here run just once, apart from the recipes and callbacks they leave behind.
 */
#include "scenes/FreeModeScene.h"

#include "content/CarModels.h"
#include "content/CityBuilder.h"
#include "content/CityLayout.h"
#include "garage/CarColorChanger.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Trigger.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/IconNames.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/ControlsCanvas.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControls.h"
#include "race/Booster.h"
#include "race/CarEffects.h"
#include "race/CarSounds.h"
#include "race/GiftCollector.h"
#include "race/KeyHint.h"
#include "race/Speedometer.h"
#include "race/freeModeController.h"
#include "race/playercontroller.h"
#include "scenes/SceneSettings.h"
#include "scenes/ScreenKit.h"
#include "shell/VolumeSetting.h"

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>

namespace rr {

namespace {
constexpr UiColor glass{0.04f, 0.06f, 0.14f, 0.72f};
constexpr UiColor card{0.13f, 0.16f, 0.3f, 0.95f};
constexpr UiColor gold{1.0f, 0.8f, 0.25f, 1.0f};
constexpr UiColor green{0.15f, 0.65f, 0.3f, 1.0f};
// Partly transparent, so the street stays visible but dimmed behind the gift, reward and pause
// panels.
constexpr UiColor shade{0.0f, 0.0f, 0.0f, 0.55f};
// The AdMob banner takes the top of the screen; the free drive bar sits below it.
constexpr float belowBanner = 110.0f;

std::shared_ptr<Material> material(const std::string& name, const glm::vec3& color,
                                   bool unlit = false) {
    return Material::make(name, color, ProceduralTexture::None, unlit);
}

// Hangs one mesh on a child of its own. The mesh is moved into shared ownership, while the
// material is passed in ready-made, so several shapes can use the same one, as the ribbon parts
// and the bow do.
void addShape(SceneObject& parent, const std::string& name, Mesh mesh,
              const std::shared_ptr<Material>& look, const glm::vec3& at) {
    SceneObject& o = parent.addChild(name);
    o.transform().localPosition = at;
    MeshRenderer& r = o.add<MeshRenderer>();
    r.mesh = std::make_shared<Mesh>(std::move(mesh));
    r.materials = {look};
}

// Four skies to choose from; the controller never draws the last one, so it is the scene's
// own look until a sky is chosen.
std::vector<Sky> skies() {
    // The day sky keeps the defaults of Sky; the others override just the fields that differ. The
    // order of the list matters, since the first entry is taken as the starting look.
    Sky day;
    day.name = "day";
    Sky evening;
    evening.name = "evening";
    evening.zenith = {0.22f, 0.25f, 0.5f};
    evening.horizon = {0.98f, 0.62f, 0.38f};
    evening.sunColor = {1.0f, 0.65f, 0.4f};
    evening.sunDirection = {-0.6f, 0.2f, 0.5f};
    Sky morning;
    morning.name = "morning";
    morning.zenith = {0.35f, 0.55f, 0.85f};
    morning.horizon = {0.95f, 0.85f, 0.72f};
    morning.sunDirection = {0.7f, 0.3f, 0.3f};
    Sky overcast;
    overcast.name = "overcast";
    overcast.zenith = {0.55f, 0.58f, 0.62f};
    overcast.horizon = {0.75f, 0.76f, 0.78f};
    overcast.sunSize = 0.0f;
    return {day, evening, morning, overcast};
}

// Sets the starting sky, the fog and the sunlight. The fog is complete at 420, well inside the
// camera's far plane of 900, so distant buildings fade out before they could be cut off.
void world(Scene& scene) {
    SceneObject& env = scene.create("Look");
    Environment& look = env.add<Environment>();
    look.sky = skies().front();
    look.fogStart = 120.0f;
    look.fogEnd = 420.0f;
    SceneObject& sun = scene.create("Sun");
    // quatLookAt needs a unit vector, hence the normalize. The direction points steeply down, with
    // y at about -0.83 after scaling.
    sun.transform().localRotation =
        glm::quatLookAt(glm::normalize(glm::vec3(-0.4f, -0.8f, -0.35f)), {0.0f, 1.0f, 0.0f});
    sun.add<Light>().intensity = 1.05f;
}

// The gift box: a wrapped present with a ribbon and a tall glowing beam that shows from
// anywhere in the city, inside a trigger the car drives into.
Prefab::Recipe giftRecipe() {
    // The recipe captures nothing, so it can run long after this function has returned. It makes
    // the shapes anew for each object it is run on.
    return [](SceneObject& gift) {
        auto paper = material("GiftPaper", {0.85f, 0.12f, 0.2f});
        auto ribbon = material("GiftRibbon", {1.0f, 0.85f, 0.2f});
        addShape(gift, "Box", Mesh::box({1.6f, 1.4f, 1.6f}), paper, {0.0f, 0.7f, 0.0f});
        // The ribbons are 0.06 larger than the box in two directions and so stand 0.03 proud of
        // its faces. With equal sizes the surfaces would coincide and flicker.
        addShape(gift, "RibbonA", Mesh::box({1.66f, 1.46f, 0.3f}), ribbon, {0.0f, 0.7f, 0.0f});
        addShape(gift, "RibbonB", Mesh::box({0.3f, 1.46f, 1.66f}), ribbon, {0.0f, 0.7f, 0.0f});
        addShape(gift, "Bow", Mesh::box({0.7f, 0.35f, 0.7f}), ribbon, {0.0f, 1.55f, 0.0f});
        // The beam is unlit, so it keeps its full colour from every side whatever the sun does.
        addShape(gift, "Beam", Mesh::cylinder(0.35f, 40.0f, 12),
                 material("GiftBeam", {1.0f, 0.9f, 0.35f}, true), {0.0f, 21.0f, 0.0f});
        // Tall enough to meet the chassis, wide enough that a car passing close still touches.
        gift.add<BoxCollider>(glm::vec3(4.0f, 4.0f, 4.0f), glm::vec3(0.0f, 2.0f, 0.0f));
        gift.add<Trigger>();
        gift.add<GiftCollector>();
    };
}

// The template holds the recipe and stays inactive, so it is never a gift in the street itself.
// The tag is set here on the template, not inside the recipe.
SceneObject& giftTemplate(Scene& scene) {
    SceneObject& box = scene.create("GiftBox");
    box.setTag("Gift");
    box.add<Prefab>(giftRecipe());
    box.setActive(false);
    return box;
}

// A free drive car: the model in its stored paint, the nitro button's switch for its flame (the
// race's effects draw the flame itself) and the player car's trigger handler; the controller
// switches the selected one on.
Prefab::Recipe carRecipe(int index) {
    return [index](SceneObject& car) {
        // The tag is how the rest of the game finds the player's car, so the recipe sets it on
        // each car it builds.
        car.setTag(VehicleController::playerTag);
        CarModels::build(car, index, CarModels::Use::Race);
        // The painted body is looked up after the model is built, since it is part of that model.
        // A model without one gets no colour changer.
        if (SceneObject* body = CarModels::paintedBody(car))
            body->add<CarColorChanger>();
        car.addChild("NosPartical");
        car.add<playercontroller>().freeDrive = true;
    };
}

// Places one car per model and returns them in model order. The markers must hold at least one car
// place for each model, because place i is read for car i.
std::vector<Ref<SceneObject>> cars(Scene& scene, const CityBuilder::Markers& markers) {
    // The player car's revive point: where the first car stands.
    SceneObject& spawn = scene.create("SpawnPoint");
    // The revive point copies the first place as it is, without the ride height that the cars get
    // below.
    spawn.transform().localPosition = markers.carPlaces[0]->transform().position();
    spawn.transform().localRotation = markers.carPlaces[0]->transform().rotation();
    SceneObject& templates = scene.create("CarTemplates");
    // The parent is switched off before the templates are added, so none of them is ever active in
    // the scene.
    templates.setActive(false);
    std::vector<Ref<SceneObject>> placed;
    for (int i = 0; i < CarModels::count; ++i) {
        SceneObject& t = templates.addChild("Car" + std::to_string(i));
        t.add<Prefab>(carRecipe(i));
        const SceneObject& at = *markers.carPlaces[static_cast<std::size_t>(i)];
        // The marker lies at street level, so the car is raised by its own ride height. Without
        // this it would start sunk into the road.
        const glm::vec3 lift(0.0f, CarModels::rideHeight(i), 0.0f);
        SceneObject* car =
            Prefab::instantiate(t, at.transform().position() + lift, at.transform().rotation());
        // Each car starts switched off, so none of them sets itself up as the player's car before
        // one is selected.
        if (car)
            car->setActive(false);
        // A failed copy still takes its slot as null, so index i in the list keeps meaning model
        // i.
        placed.emplace_back(car);
    }
    return placed;
}

// The start position is just a first viewpoint above and behind the origin. The effects are built
// here because they need the camera object.
void camera(Scene& scene) {
    SceneObject& cam = scene.create("FollowCamera");
    cam.transform().localPosition = {0.0f, 6.0f, -30.0f};
    Camera& lens = cam.add<Camera>();
    lens.farPlane = 900.0f;
    cam.add<FollowCamera>();
    CarEffects::build(scene.create("CarEffects"), cam);
}

// Beside a control, at `y` from its top, the key or pad button that works it while the keys or a
// pad drive.
Label& keyHint(SceneObject& control, UiRect at, ControlHints::Action action) {
    // The label starts empty and KeyHint supplies its text. Its rectangle is relative to the
    // control, so the hint moves with it, and its name is built from the control's, as in
    // PausHint.
    Label& hint = ScreenKit::label(control, control.name() + "Hint", at, "", 22.0f);
    hint.color = {1.0f, 1.0f, 1.0f, 0.9f};
    hint.object().add<KeyHint>().action = action;
    return hint;
}

// The bar along the top: pause, the countdown and the steering choice.
void topBar(SceneObject& canvas, freeModeController& c) {
    Button& paus = ScreenKit::bound(canvas, "Paus", {24, belowBanner, 120, 64}, "Pause", c,
                                    &freeModeController::pausePressed);
    paus.back = true; // Esc pauses, when nothing covers the button
    keyHint(paus.object(), {0, 66, 120, 26}, ControlHints::Action::Pause);
    Image& chip = ScreenKit::panel(canvas, "TimerChip", {520, belowBanner, 240, 64}, glass);
    ScreenKit::label(chip.object(), "GiftIn", {0, 2, 240, 22}, "Next gift in", 18.0f);
    Label& timer = ScreenKit::label(chip.object(), "TimerText", {0, 20, 240, 44}, "0 : 00", 36.0f);
    timer.color = gold;
    c.TimerText = &timer;
    // The tilt and arrows buttons share one rectangle, since they are two states of the same
    // choice. The controller gets both objects so that it can show one and hide the other.
    Button& tilt = ScreenKit::bound(canvas, "Tilday", {1080, belowBanner, 176, 64}, "Tilt", c,
                                    &freeModeController::tiltChosen);
    tilt.picture = std::string(IconNames::steeringWheel);
    Button& arrows = ScreenKit::bound(canvas, "LRbtn", {1080, belowBanner, 176, 64}, "Arrows", c,
                                      &freeModeController::arrowsChosen);
    arrows.picture = std::string(IconNames::arrowRight);
    c.tildaybtn = &tilt.object();
    c.LRbtn = &arrows.object();
}

// An on-screen driving control with its key hint under it.
void pad(SceneObject& parent, VehicleControls& controls, const std::string& name, UiRect rect,
         std::string_view icon, VehicleControls::Pad which, ControlHints::Action action) {
    Button& b = ScreenKit::button(parent, name, rect, "");
    b.picture = std::string(icon);
    b.color = {0.1f, 0.12f, 0.2f, 0.7f};
    controls.bind(b, which);
    // The hint starts 2 units under the control. For the brake, at 580 and 110 high, that puts it
    // from 692 to 718.
    keyHint(b.object(), {0, rect.height + 2, rect.width, 26}, action);
}

// The driving controls and the nitro button, as in the race.
SceneObject& drivingControls(SceneObject& canvas) {
    // The pads are children of this one object, which also carries the controls script. It is
    // returned because the nitro booster needs it too.
    SceneObject& racer = canvas.addChild("Racer");
    racer.add<ControlsCanvas>();
    VehicleControls& controls = racer.add<VehicleControls>();
    using Pad = VehicleControls::Pad;
    using Action = ControlHints::Action;
    pad(racer, controls, "left", {40, 560, 120, 120}, IconNames::arrowLeft, Pad::Left,
        Action::Left);
    pad(racer, controls, "right", {180, 560, 120, 120}, IconNames::arrowRight, Pad::Right,
        Action::Right);
    pad(racer, controls, "brake", {960, 580, 120, 110}, IconNames::pedalBrake, Pad::Brake,
        Action::Brake);
    pad(racer, controls, "accelarator", {1110, 540, 130, 150}, IconNames::pedalThrottle,
        Pad::Throttle, Action::Throttle);
    return racer;
}

// The car's speed, between the steering and the pedals as in the race.
void speedometer(SceneObject& canvas) {
    Image& dial = ScreenKit::panel(canvas, "Speedometer", {560, 640, 160, 60}, glass);
    ScreenKit::label(dial.object(), "SpeedText", {0, 8, 160, 44}, "0 km/h", 30.0f)
        .object()
        .add<Speedometer>();
}

// Builds the tank gauge and the button under it. The gauge ends at 404, the button runs from 412
// to 522, and the throttle pedal starts at 540, so the three do not touch.
void nitroButton(SceneObject& canvas, SceneObject& racer) {
    Image& bg = ScreenKit::panel(canvas, "NosBg", {1110, 380, 130, 24}, glass);
    // The fill is inset by 4 on each side of the 130 by 24 background, which leaves 122 by 16.
    Image& fill =
        ScreenKit::panel(bg.object(), "NosFill", {4, 4, 122, 16}, {0.3f, 0.7f, 1.0f, 1.0f});
    // The player car's script looks this object up by the name "NOS", so renaming it would break
    // that link.
    Button& nos = ScreenKit::button(canvas, "NOS", {1110, 412, 130, 110}, "");
    nos.picture = std::string(IconNames::nitro);
    nos.color = {0.1f, 0.35f, 0.75f, 0.85f};
    // Left of the button: the tank sits over it and the pedal under it.
    keyHint(nos.object(), {-110, 42, 104, 26}, ControlHints::Action::Nitro).align =
        Label::Align::Right;
    Booster& booster = nos.object().add<Booster>();
    booster.racer = &racer;
    booster.freeDrive = true;
    Booster::addWhoosh(nos.object(), nos.object().runtime().service<ClipLibrary>());
    booster.fillNos = &fill;
    booster.fillBg = &bg;
}

Button& okButton(SceneObject& panel, const std::string& name, UiRect rect) {
    Button& ok = ScreenKit::button(panel, name, rect, "OK");
    ok.color = green;
    return ok;
}

void giftPanels(SceneObject& canvas, freeModeController& c) {
    // The OK handlers run much later, when the controller may be gone. They hold a Ref and check
    // it on each press instead of keeping a bare pointer.
    Ref<freeModeController> target(&c);
    Image& girl = ScreenKit::backdrop(canvas, "GirlPanel", shade);
    Image& girlCard = ScreenKit::panel(girl.object(), "GirlCard", {390, 200, 500, 300}, card);
    Image& icon = ScreenKit::panel(girlCard.object(), "GiftIcon", {210, 24, 80, 80}, gold);
    icon.picture = std::string(IconNames::arrowUp);
    ScreenKit::label(girlCard.object(), "GirlText", {20, 116, 460, 80},
                     "A gift box has appeared!\nFollow the beam of light.", 28.0f);
    okButton(girlCard.object(), "girlOk", {170, 214, 160, 64}).onClick([target] {
        if (freeModeController* live = target.get())
            live->girlOk();
    });
    // The panel is switched off once it is complete, and the controller gets the pointer so that
    // it can show it when a gift appears.
    girl.object().setActive(false);
    c.girlPanel = &girl.object();

    Image& reward = ScreenKit::backdrop(canvas, "RewardPanel", shade);
    Image& rewardCard = ScreenKit::panel(reward.object(), "RewardCard", {340, 200, 600, 300}, card);
    Image& prize = ScreenKit::panel(rewardCard.object(), "RewardIcon", {260, 24, 80, 80}, gold);
    prize.picture = std::string(IconNames::star);
    // The text stays empty here because the reward is not known until a gift pays; the controller
    // receives the label to fill in.
    Label& text =
        ScreenKit::label(rewardCard.object(), "RewardText", {20, 116, 560, 80}, "", 28.0f);
    okButton(rewardCard.object(), "RewardOK", {220, 214, 160, 64}).onClick([target] {
        if (freeModeController* live = target.get())
            live->RewardOK();
    });
    reward.object().setActive(false);
    c.rewardPanel = &reward.object();
    c.rewardText = &text;
}

void pauseMenu(SceneObject& canvas, freeModeController& c, const SceneSettings& settings) {
    Image& panel = ScreenKit::backdrop(canvas, "PausePanel", shade);
    Image& box = ScreenKit::panel(panel.object(), "PauseCard", {440, 150, 400, 380}, card);
    ScreenKit::label(box.object(), "PauseTitle", {0, 16, 400, 50}, "Paused", 40.0f);
    // Each name serves as both object name and caption, and the member pointer is what the button
    // calls. The loop bound of 3 must change along with this table.
    const struct {
        const char* name;
        void (freeModeController::*pressed)();
    } choices[] = {
        {"Resume", &freeModeController::resumePressed},
        {"Restart", &freeModeController::restartPressed},
        {"Home", &freeModeController::homePressed},
    };
    for (int i = 0; i < 3; ++i) {
        // The tops are 90, 180 and 270, so the last button ends at 340 inside the card of 380.
        const float y = 90.0f + 90.0f * static_cast<float>(i);
        Button& b = ScreenKit::bound(box.object(), choices[i].name, {80, y, 240, 70},
                                     choices[i].name, c, choices[i].pressed);
        b.back = i == 0; // Esc resumes
    }
    const float width = 250.0f, gap = 20.0f;
    // The count is turned into a float before 1 is subtracted. An unsigned size would wrap around
    // for an empty list; as it is, the start is computed but not used, because the loop does not
    // run.
    const auto count = static_cast<float>(settings.storePages.promotions.size());
    // Centres the row by halving the space left over. On a width of 1280 with three promotions
    // that is (1280 - 750 - 40) / 2 = 245, and the next buttons start at 515 and 785.
    float x = (Widget::referenceWidth - count * width - (count - 1.0f) * gap) / 2.0f;
    for (const StorePages::Promotion& promo : settings.storePages.promotions) {
        Button& b =
            ScreenKit::button(panel.object(), promo.button, {x, 580, width, 52}, "More games");
        b.color = {0.45f, 0.2f, 0.6f, 1.0f};
        b.picture = std::string(IconNames::car);
        // The handler keeps its own copy of the name, because the loop variable is gone when the
        // button is pressed. The same name identifies the button object and tells the controller
        // which promotion was chosen.
        b.onClick([target = Ref<freeModeController>(&c), name = promo.button] {
            if (freeModeController* live = target.get())
                live->promotionPressed(name);
        });
        x += width + gap;
    }
    panel.object().setActive(false);
    c.pausPanel = &panel.object();
}

void music(Scene& scene) {
    SceneObject& holder = scene.create("bg");
    const ClipLibrary* clips = holder.runtime().service<ClipLibrary>();
    // Without a clip library the scene stays playable but silent: neither the music nor the car
    // sounds are built.
    if (!clips)
        return;
    AudioSource& bg = holder.add<AudioSource>();
    bg.clip = clips->clip("music1");
    bg.loop = true;
    bg.playOnEnable = true;
    holder.add<VolumeSetting>(keys::Music);
    CarSounds::build(scene.create("CarSounds"), clips);
}

// Each new gift sends the car's autopilot (idle unless a script or the demo drives) along the
// streets to the box.
void routeToGifts(freeModeController& c, const CityLayout& city) {
    // The street graph is copied into the callback because the layout may be the temporary empty
    // one made by the first build, which is gone by the time a gift is placed.
    c.onGiftPlaced = [graph = city.graph, &rt = c.runtime()](SceneObject& gift) {
        // The car is looked up afresh for each gift, since the player can have switched cars in
        // the meantime. With no car or no autopilot there is nothing to steer, and the gift is
        // left as it is.
        VehicleController* car = VehicleController::findPlayer(rt);
        Autopilot* pilot = car ? car->object().get<Autopilot>() : nullptr;
        if (!pilot)
            return;
        const Transform& at = car->object().transform();
        // The car's forward axis is +Z, so turning that vector by its rotation gives the heading,
        // which the graph receives together with both ends of the route.
        const glm::vec3 facing = at.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        pilot->setPath(graph.line(at.position(), gift.transform().position(), facing));
    };
}
} // namespace

void FreeModeScene::build(Scene& scene, const SceneSettings& settings) {
    // This object is created first because the runtime, which holds the loaded city, is reached
    // through an object of the scene.
    SceneObject& environment = scene.create("FreeDrive");
    if (const CityLayout* city = CityLayout::of(environment.runtime())) {
        build(scene, settings, *city);
        return;
    }
    Log::error("free drive: no city was loaded; the streets stay empty");
    build(scene, settings, CityLayout{});
}

void FreeModeScene::build(Scene& scene, const SceneSettings& settings, const CityLayout& city) {
    SceneObject& cityRoot = scene.create("City");
    Runtime& rt = cityRoot.runtime();
    PhysicsWorld::of(rt);
    // The world and the screen are made between this call and endBuild, so an early return added
    // in between would leave the build open.
    rt.beginBuild();
    world(scene);
    // The markers must be ready before the cars are placed and before the gift places are handed
    // to the controller.
    const CityBuilder::Markers markers = CityBuilder::build(cityRoot, city);
    std::vector<Ref<SceneObject>> placed = cars(scene, markers);
    SceneObject& gift = giftTemplate(scene);
    camera(scene);
    music(scene);

    SceneObject& canvas = scene.create("Canvas");
    SceneObject& racer = drivingControls(canvas);
    nitroButton(canvas, racer);
    speedometer(canvas);
    freeModeController& c = scene.create("FreeModeController").add<freeModeController>();
    // The car list is moved into the controller, so the local one must not be used after this.
    c.vehicals = std::move(placed);
    c.skyboxes = skies();
    c.giftBox = &gift;
    for (SceneObject* p : markers.giftPlaces)
        c.giftPos.emplace_back(p);
    c.giftApearTime = settings.freeMode.countdowns;
    c.coins = settings.freeMode.coins;
    c.stars = settings.freeMode.stars;
    c.scors = settings.freeMode.score;
    c.storePages = settings.storePages;
    // The bar comes before the panels and the menu, so that these are drawn above it and cover its
    // buttons when shown.
    topBar(canvas, c);
    giftPanels(canvas, c);
    pauseMenu(canvas, c, settings);
    routeToGifts(c, city);
    rt.endBuild();
}

} // namespace rr
