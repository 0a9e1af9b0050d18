#include "scenes/MainScene.h"

#include "ads/FreeCash1.h"
#include "ads/FreeCash2.h"
#include "ads/FreeCash3.h"
#include "ads/FreeCash4.h"
#include "ads/FreeCashScript.h"
#include "content/CarModels.h"
#include "garage/Array2D.h"
#include "garage/CameraMove.h"
#include "garage/ColorPickerTester.h"
#include "garage/ControlsPage.h"
#include "garage/DisplayOptions.h"
#include "garage/GarageRotator.h"
#include "garage/HexColorField.h"
#include "garage/LightBehaviorAuto.h"
#include "garage/MainMenuController.h"
#include "garage/PanelTimeout.h"
#include "garage/Upgrader.h"
#include "garage/hexColorGetter.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/render/AnimationCurve.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/IconNames.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiQuery.h"
#include "scenes/SceneSettings.h"
#include "scenes/ScreenKit.h"
#include "services/GPGManager.h"
#include "shell/DeviceWords.h"
#include "shell/SaveNoticeBanner.h"
#include "upgrades/UpgradeAttribute.h"
#include "upgrades/UpgradeLevelInc.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace rr {

namespace {
constexpr UiColor gold{1.0f, 0.8f, 0.25f, 1.0f};
constexpr UiColor card{0.1f, 0.12f, 0.18f, 0.88f};
// Panels that stand over other panels.
constexpr UiColor solid{0.1f, 0.12f, 0.18f, 1.0f};
constexpr UiColor cardLight{0.18f, 0.21f, 0.3f, 0.95f};
constexpr UiColor dim{0.0f, 0.0f, 0.0f, 0.65f};
constexpr UiColor accent{0.95f, 0.45f, 0.1f, 1.0f};
constexpr UiColor green{0.2f, 0.65f, 0.35f, 1.0f};
constexpr UiColor red{0.75f, 0.2f, 0.2f, 1.0f};
constexpr UiColor grey{0.35f, 0.38f, 0.45f, 1.0f};
constexpr UiColor barBack{0.05f, 0.06f, 0.09f, 1.0f};

// The AdMob banner takes the top 100 reference units while the garage shows it.
constexpr float contentTop = 110.0f;
constexpr int offeredCars = CarModels::count;

struct Garage {
    Scene& scene;
    const SceneSettings& settings;
    MainMenuController& menu;
    Upgrader& upgrader;
    UpgradeLevelInc& levels;
    SceneObject& canvas;
    HexColorField* hexField = nullptr;
};

// A button that runs the controller's dispatch with its own name.
Button& dispatched(SceneObject& parent, const std::string& name, UiRect rect,
                   const std::string& caption, MainMenuController& menu) {
    Button& button = ScreenKit::button(parent, name, rect, caption);
    button.onClick([target = Ref<MainMenuController>(&menu), name] {
        if (MainMenuController* live = target.get())
            live->ButtonClick(name);
    });
    return button;
}

Label& leftLabel(SceneObject& parent, const std::string& name, UiRect rect, const std::string& text,
                 float size) {
    Label& label = ScreenKit::label(parent, name, rect, text, size);
    label.align = Label::Align::Left;
    return label;
}

Image& icon(SceneObject& parent, const std::string& name, UiRect rect, std::string_view picture,
            UiColor color) {
    Image& image = ScreenKit::panel(parent, name, rect, color);
    image.picture = std::string(picture);
    return image;
}

// A modal panel: a shade over the whole screen with a card in the middle.
SceneObject& modal(SceneObject& parent, const std::string& name, UiRect box) {
    SceneObject& shade = ScreenKit::backdrop(parent, name, dim).object();
    ScreenKit::panel(shade, name + "Box", box, card);
    shade.setActive(false);
    return shade;
}

SceneObject& boxOf(SceneObject& modalObject) {
    return *modalObject.findChild(modalObject.name() + "Box");
}

// ---- the 3D showroom ------------------------------------------------------------------------

std::shared_ptr<Material> material(const std::string& name, glm::vec4 color,
                                   ProceduralTexture texture = ProceduralTexture::None) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    m->texture = texture;
    return m;
}

void meshObject(SceneObject& parent, const std::string& name, Mesh mesh,
                std::shared_ptr<Material> look, glm::vec3 position) {
    SceneObject& object = parent.addChild(name);
    object.transform().localPosition = position;
    MeshRenderer& renderer = object.add<MeshRenderer>();
    renderer.mesh = std::make_shared<const Mesh>(std::move(mesh));
    renderer.materials.push_back(std::move(look));
}

void environment(Scene& scene) {
    Environment& env = scene.create("GarageEnvironment").add<Environment>();
    env.sky.name = "garage";
    env.sky.zenith = {0.08f, 0.1f, 0.18f};
    env.sky.horizon = {0.32f, 0.36f, 0.46f};
    env.sky.ground = {0.12f, 0.12f, 0.14f};
    env.ambient = {0.45f, 0.47f, 0.55f};
    env.fogStart = 30.0f;
    env.fogEnd = 90.0f;
    SceneObject& sun = scene.create("GarageLight");
    sun.transform().setLocalEuler({50.0f, 30.0f, 0.0f});
    sun.add<Light>().intensity = 1.1f;
    // The showroom lights swell and ease like a turning spotlight, so the car's paint catches it.
    LightBehaviorAuto& sweep = sun.add<LightBehaviorAuto>();
    sweep.LightCurve =
        AnimationCurve({{0.0f, 1.0f, 0, 0}, {0.5f, 1.25f, 0, 0}, {1.0f, 1.0f, 0, 0}});
    sweep.GraphScaleX = 5.0f;
    sweep.GraphScaleY = 1.0f;
}

void floor(Scene& scene) {
    SceneObject& floorObject = scene.create("ShowroomFloor");
    meshObject(floorObject, "Floor", Mesh::plane(80.0f, 80.0f),
               material("floor", {0.22f, 0.23f, 0.27f, 1.0f}, ProceduralTexture::Checker),
               {0.0f, 0.0f, 0.0f});
    SceneObject& turntable = floorObject.addChild("Turntable");
    turntable.add<GarageRotator>().speed = 0.25f;
    meshObject(turntable, "TurntableDisc", Mesh::cylinder(3.2f, 0.06f, 48),
               material("turntable", {0.55f, 0.58f, 0.66f, 1.0f}, ProceduralTexture::Stripes),
               {0.0f, 0.03f, 0.0f});
}

CameraMove& camera(Scene& scene) {
    SceneObject& view = scene.create("GarageCamera");
    // In front of the stand, looking back at it, so a car handed over shows its front.
    view.transform().localPosition = {0.0f, 2.3f, 8.6f};
    view.transform().setLocalEuler({10.0f, 180.0f, 0.0f});
    view.add<Camera>().fieldOfView = 45.0f;
    CameraMove& move = view.add<CameraMove>();
    move.isGarage = true;
    move.canDrag = true;
    return move;
}

// The body's stored paint goes on first; then the copy binds to the shown car's picker.
void paintable(SceneObject& copy) {
    SceneObject* body = CarModels::paintedBody(copy);
    if (!body)
        return;
    body->add<hexColorGetter>();
    Array2D section;
    section.pickerRenderer.push_back(body->get<MeshRenderer>());
    section._materialNumbers.push_back(0);
    copy.add<ColorPickerTester>().colorSections.push_back(std::move(section));
}

// The showroom copies of the cars, display only, each raised to rest on its wheels.
SceneObject& carTemplate(Scene& scene, int index) {
    SceneObject& t = scene.create("Vehical" + std::to_string(index));
    t.add<Prefab>([index](SceneObject& copy) {
        SceneObject& model = copy.addChild("Model");
        model.transform().localPosition = {0.0f, CarModels::rideHeight(index) + 0.06f, 0.0f};
        CarModels::build(model, index, CarModels::Use::Showroom);
        paintable(copy);
    });
    t.setActive(false);
    return t;
}

void world(Garage& g) {
    environment(g.scene);
    floor(g.scene);
    CameraMove& move = camera(g.scene);
    SceneObject& mover = g.scene.create("CarParentMover");
    SceneObject& parent = mover.addChild("CarParent");
    SceneObject& point = g.scene.create("CarPoint");
    point.transform().localPosition = {-9.0f, 0.0f, 0.0f};
    g.menu.CarParentMover = &mover;
    g.menu.CarParent = &parent;
    g.menu.CarPoint = &point;
    g.menu.speed = 12.0f;
    g.menu.carCamera = &move.object();
    // Until the garage hands it a showroom car the camera turns the empty stand.
    move.target = &parent;
    for (int i = 0; i < offeredCars; ++i)
        g.menu.vehicalList.push_back(&carTemplate(g.scene, i));
}

void audio(Garage& g, Runtime& runtime) {
    const ClipLibrary* clips = runtime.service<ClipLibrary>();
    SceneObject& musicObject = g.scene.create("GarageMusic");
    AudioSource& music = musicObject.add<AudioSource>();
    music.loop = true;
    music.playOnEnable = true;
    SceneObject& soundObject = g.scene.create("ClickSound");
    AudioSource& click = soundObject.add<AudioSource>();
    click.ignoresPause = true;
    if (clips) {
        music.clip = clips->clip("music0");
        click.clip = clips->clip("click");
    }
    g.menu.music = &musicObject;
    g.menu.sound = &soundObject;
}

// ---- the main page --------------------------------------------------------------------------

// A counter: an icon and a number on a small card.
Label& counter(SceneObject& parent, const std::string& name, float x, float y,
               std::string_view picture, UiColor tint) {
    Image& box = ScreenKit::panel(parent, name + "Box", {x, y, 210, 56}, card);
    icon(box.object(), name + "Icon", {10, 8, 40, 40}, picture, tint);
    return leftLabel(box.object(), name, {60, 8, 140, 40}, "0", 30.0f);
}

void counters(SceneObject& page, float y, Label*& coins, Label*& score, Label*& stars) {
    coins = &counter(page, page.name() == "MainBg" ? "coinsText" : "totalCoins", 20, y,
                     IconNames::coin, gold);
    stars = &counter(page, page.name() == "MainBg" ? "StarText" : "totalStarText", 240, y,
                     IconNames::star, gold);
    Image& box = ScreenKit::panel(page, page.name() + "ScoreBox", {460, y, 230, 56}, card);
    leftLabel(box.object(), page.name() + "ScoreCaption", {12, 8, 90, 40}, "Score", 24.0f).color =
        gold;
    score = &leftLabel(box.object(), page.name() == "MainBg" ? "scoreText" : "totalCarSoretext",
                       {100, 8, 120, 40}, "0", 30.0f);
}

void promotions(Garage& g, SceneObject& page) {
    leftLabel(page, "MoreGames", {20, 600, 300, 30}, "More games", 22.0f).color = gold;
    const std::array<const char*, 4> names{"Promo1", "Promo2", "Promo3", "Promo4"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        Button& b = dispatched(page, names[i],
                               {20.0f + 110.0f * static_cast<float>(i), 635, 96, 64}, "", g.menu);
        b.picture = std::string(IconNames::car);
        b.color = grey;
    }
}

void mainPage(Garage& g) {
    SceneObject& page = g.canvas.addChild("MainBg");
    Label *coins = nullptr, *score = nullptr, *stars = nullptr;
    counters(page, contentTop, coins, score, stars);
    g.menu.coinsText = coins;
    g.menu.scoreText = score;
    g.menu.StarText = stars;
    Label& title =
        ScreenKit::label(page, "GarageTitle", {0, contentTop + 70, 1280, 70}, "RAMP RUSH", 64.0f);
    title.color = accent;
    SaveNoticeBanner::place(page, {280, contentTop + 150, 720, 60});
    const float x = 1040.0f;
    float y = contentTop;
    Button& quit = dispatched(page, "Exit", {x, y, 220, 56}, "Quit", g.menu);
    quit.color = red;
    quit.back = true; // Esc on the main page asks whether to quit
    y += 70;
    dispatched(page, "Setting", {x, y, 220, 56}, "Settings", g.menu).color = grey;
    y += 70;
    Button& free = dispatched(page, "FreeCoins", {x, y, 220, 56}, "Free coins", g.menu);
    free.picture = std::string(IconNames::coin);
    free.color = green;
    y += 70;
    ScreenKit::bound(page, "LeaderBoard", {x, y, 220, 56}, "Leaderboard", g.menu,
                     &MainMenuController::LeaderBoard)
        .color = grey;
    y += 70;
    ScreenKit::bound(page, "Achievement", {x, y, 220, 56}, "Achievements", g.menu,
                     &MainMenuController::Achievement)
        .color = grey;
    y += 70;
    Button& signin = ScreenKit::button(page, "Signin", {x, y, 220, 56}, "Sign in");
    signin.onClick([menu = Ref<MainMenuController>(&g.menu)] {
        if (MainMenuController* live = menu.get())
            if (GPGManager* gpg = GPGManager::Instance(live->runtime()))
                gpg->Signin();
    });
    g.menu.signinBtn = &signin;
    Button& play = dispatched(page, "Play", {1000, 600, 260, 96}, "PLAY", g.menu);
    play.color = accent;
    play.picture = std::string(IconNames::arrowRight);
    promotions(g, page);
    g.menu.MainBg = &page;
}

// ---- the showroom page ----------------------------------------------------------------------

// One car's stats: the four bars of the showroom (the controller's *Property arrays).
SceneObject& carStats(Garage& g, SceneObject& parent, int car) {
    SceneObject& stats = parent.addChild("properties" + std::to_string(car));
    const std::array<const char*, 4> captions{"Top speed", "Nitro", "Acceleration", "Steering"};
    std::array<std::vector<Ref<Image>>*, 4> bars{&g.menu.speedProperty, &g.menu.nitroProperty,
                                                 &g.menu.accelProperty, &g.menu.strProperty};
    for (std::size_t a = 0; a < captions.size(); ++a) {
        const float y = 50.0f + 56.0f * static_cast<float>(a);
        const std::string n = std::to_string(car) + "_" + std::to_string(a);
        leftLabel(stats, "StatCaption" + n, {16, y, 240, 26}, captions[a], 20.0f);
        ScreenKit::panel(stats, "StatBack" + n, {16, y + 28, 248, 14}, barBack);
        Image& bar = ScreenKit::panel(stats, "StatBar" + n, {16, y + 28, 248, 14}, accent);
        bar.fillAmount = 0.0f;
        bars[a]->push_back(&bar);
    }
    stats.setActive(false);
    return stats;
}

void carButtons(Garage& g, SceneObject& list) {
    ScreenKit::panel(list, "CarListBack", {10, contentTop + 70, 250, 452}, card);
    for (int i = 0; i < offeredCars; ++i) {
        const float y = contentTop + 80.0f + 44.0f * static_cast<float>(i);
        Image& glow =
            ScreenKit::panel(list, "highlighter" + std::to_string(i), {16, y - 2, 238, 42}, gold);
        glow.object().setActive(false);
        g.menu.highlighter.push_back(&glow);
        Button& b = ScreenKit::button(list, "Car" + std::to_string(i), {20, y + 1, 230, 36},
                                      std::string(CarModels::name(i)));
        b.color = cardLight;
        b.onClick([menu = Ref<MainMenuController>(&g.menu), i] {
            if (MainMenuController* live = menu.get())
                live->right(i);
        });
    }
}

void namePlates(Garage& g, SceneObject& parent) {
    for (int i = 0; i < offeredCars; ++i) {
        Image& plate = ScreenKit::panel(parent, "CarsNames" + std::to_string(i),
                                        {440, contentTop + 70, 400, 60}, card);
        ScreenKit::label(plate.object(), "CarName" + std::to_string(i), {0, 6, 400, 48},
                         std::string(CarModels::name(i)), 36.0f)
            .color = gold;
        plate.object().setActive(false);
        g.menu.CarsNames.push_back(&plate);
    }
}

// The lock, the price and the star requirement of a locked car, above the buy button.
void lockBadges(Garage& g, SceneObject& page) {
    Image& lock = icon(page, "_lock", {610, 470, 60, 60}, IconNames::lock, gold);
    lock.object().setActive(false);
    g.menu._lock = &lock.object();
    Image& frame = ScreenKit::panel(page, "priceLabel", {520, 540, 240, 50}, card);
    icon(frame.object(), "priceCoin", {10, 7, 36, 36}, IconNames::coin, gold);
    frame.object().setActive(false);
    g.menu.priceLabel = &frame.object();
    Label& price = ScreenKit::label(page, "priceText", {560, 544, 190, 42}, "", 30.0f);
    price.object().setActive(false);
    g.menu.priceText = &price;
    Image& star = ScreenKit::panel(page, "CarStar", {520, 540, 240, 50}, card);
    icon(star.object(), "CarStarIcon", {10, 7, 36, 36}, IconNames::star, gold);
    g.menu.CarStarText =
        &ScreenKit::label(star.object(), "CarStarText", {50, 4, 180, 42}, "", 30.0f);
    star.object().setActive(false);
    g.menu.CarStar = &star.object();
}

void showroomButtons(Garage& g, SceneObject& page, SceneObject& hideOnUpgrade) {
    Button& back = ScreenKit::bound(page, "CarBack", {20, 640, 200, 64}, "Back", g.menu,
                                    &MainMenuController::Back);
    back.picture = std::string(IconNames::arrowLeft);
    back.color = grey;
    back.back = true;
    g.menu.simpleExit = &back;
    Button& next = ScreenKit::bound(hideOnUpgrade, "nextbtn", {1040, 630, 220, 76}, "Select",
                                    g.menu, &MainMenuController::BuyVehical);
    next.color = accent;
    g.menu.nextbtn = &next.object();
    g.menu.nextSprite = {std::string(IconNames::arrowRight), "Select"};
    g.menu.buySprite = {std::string(IconNames::coin), "Buy"};
    Button& upgrade = dispatched(page, "Upgrade", {1040, 550, 220, 64}, "Upgrade", g.menu);
    upgrade.picture = std::string(IconNames::arrowUp);
    upgrade.color = green;
    g.menu.upgradeBtn = &upgrade.object();
}

void showroomPage(Garage& g) {
    SceneObject& page = g.canvas.addChild("CarBg");
    Label *coins = nullptr, *score = nullptr, *stars = nullptr;
    counters(page, contentTop, coins, score, stars);
    g.menu.totalCoins = coins;
    g.menu.totalCarSoretext = score;
    g.menu.totalStarText = stars;
    SceneObject& hideOnUpgrade = page.addChild("disableonUpgrade");
    carButtons(g, hideOnUpgrade);
    g.menu.disableonUpgrade = &hideOnUpgrade;
    SceneObject& plates = page.addChild("upgradeHide");
    namePlates(g, plates);
    g.menu.upgradeHide = &plates;
    Image& stats = ScreenKit::panel(page, "property", {990, contentTop + 70, 280, 290}, card);
    ScreenKit::label(stats.object(), "StatsTitle", {0, 8, 280, 36}, "Performance", 26.0f).color =
        gold;
    for (int i = 0; i < offeredCars; ++i)
        g.menu.properties.push_back(&carStats(g, stats.object(), i));
    stats.object().setActive(false);
    g.menu.property = &stats.object();
    lockBadges(g, page);
    showroomButtons(g, page, hideOnUpgrade);
    page.setActive(false);
    g.menu.CarBg = &page;
}

// ---- the upgrade panel ----------------------------------------------------------------------

constexpr UiRect upgradeBox{700, contentTop + 70, 570, 440};
constexpr float rowTop = 70.0f;
constexpr float rowHeight = 86.0f;

struct AttributeRow {
    const char* caption;
    const char* button;
    const char* levels; // the attribute's name for the level marks
    void (UpgradeLevelInc::*levelClick)(int);
};
constexpr std::array<AttributeRow, 4> kRows{{
    {"Top speed", "speed", "speed", &UpgradeLevelInc::SpeedClick},
    {"Nitro", "nitro", "nitro", &UpgradeLevelInc::NitroClick},
    {"Acceleration", "accelarator", "accel", &UpgradeLevelInc::AccelClick},
    {"Steering", "steering", "str", &UpgradeLevelInc::StrClick},
}};

// Mark k of a row shows level k: k lit pips of four.
void levelMarks(Garage& g, SceneObject& panel, int car, std::size_t a, float y) {
    UpgradeLevelInc::Row* row = g.levels.row(kRows[a].levels, car);
    for (int k = 0; k <= UpgradeLevelInc::maxLevel; ++k) {
        const std::string n =
            std::to_string(car) + "_" + std::to_string(a) + "_" + std::to_string(k);
        Image& mark = ScreenKit::panel(panel, "LevelMark" + n, {20, y + 68, 76, 12},
                                       {0.0f, 0.0f, 0.0f, 0.0f});
        for (int pip = 0; pip < UpgradeLevelInc::maxLevel; ++pip)
            ScreenKit::panel(mark.object(), "LevelPip" + n + "_" + std::to_string(pip),
                             {static_cast<float>(pip) * 20.0f, 0, 16, 12},
                             pip < k ? gold : barBack);
        mark.object().setActive(k == 0);
        if (row)
            row->push_back(&mark);
    }
}

// The labels of one car's row: range text and price, into the controller's per-car arrays.
void rowLabels(Garage& g, SceneObject& panel, int car, std::size_t a, float y) {
    const std::string n = std::to_string(car) + "_" + std::to_string(a);
    Label& range = leftLabel(panel, "UpgradeRange" + n, {200, y + 2, 170, 30}, "", 22.0f);
    icon(panel, "UpgradeCoin" + n, {200, y + 40, 26, 26}, IconNames::coin, gold);
    Label& price = leftLabel(panel, "UpgradePrice" + n, {232, y + 38, 140, 30}, "", 22.0f);
    price.color = gold;
    std::array<std::vector<Ref<Label>>*, 4> ranges{&g.menu.speedText, &g.menu.nitroText,
                                                   &g.menu.accelText, &g.menu.steeringText};
    std::array<std::vector<Ref<Label>>*, 4> prices{&g.menu.speedCoinsText, &g.menu.nitroCoinsText,
                                                   &g.menu.accelCoinsText,
                                                   &g.menu.steeringCoinsText};
    ranges[a]->push_back(&range);
    prices[a]->push_back(&price);
}

SceneObject& carUpgradePanel(Garage& g, SceneObject& parent, int car) {
    SceneObject& panel = parent.addChild("upgradePanel" + std::to_string(car));
    for (std::size_t a = 0; a < kRows.size(); ++a) {
        const float y = rowTop + rowHeight * static_cast<float>(a);
        const std::string n = std::to_string(car) + "_" + std::to_string(a);
        ScreenKit::panel(panel, "UpgradeBarBack" + n, {20, y + 46, 160, 16}, barBack);
        Image& bar = ScreenKit::panel(panel, "UpgradeBar" + n, {20, y + 46, 160, 16}, green);
        bar.fillAmount = 0.0f;
        g.upgrader.fillBars(*Upgrader::attributeOf(kRows[a].button)).push_back(&bar);
        rowLabels(g, panel, car, a, y);
        levelMarks(g, panel, car, a, y);
    }
    panel.setActive(false);
    return panel;
}

void attributeButtons(Garage& g, SceneObject& panel) {
    for (std::size_t a = 0; a < kRows.size(); ++a) {
        const float y = rowTop + rowHeight * static_cast<float>(a);
        leftLabel(panel, std::string("UpgradeCaption") + kRows[a].button, {20, y + 6, 170, 34},
                  kRows[a].caption, 24.0f);
        Button& b = ScreenKit::button(panel, kRows[a].button, {390, y + 8, 160, 60}, "Upgrade");
        b.color = green;
        // The level marks test the same coins and price as the purchase, so they run first.
        b.onClick([levels = Ref<UpgradeLevelInc>(&g.levels),
                   menu = Ref<MainMenuController>(&g.menu), click = kRows[a].levelClick] {
            if (UpgradeLevelInc* live = levels.get(); live && menu)
                (live->*click)(menu->count);
        });
        b.onClick([upgrader = Ref<Upgrader>(&g.upgrader), name = std::string(kRows[a].button)] {
            if (Upgrader* live = upgrader.get())
                live->ButtonClick(name);
        });
    }
}

void paintShop(Garage& g, SceneObject& parent) {
    Image& box = ScreenKit::panel(parent, "PaintBox", {20, contentTop + 70, 400, 300}, solid);
    leftLabel(box.object(), "PaintTitle", {16, 8, 200, 32}, "Paint", 26.0f).color = gold;
    for (int i = 0; i < offeredCars; ++i) {
        SceneObject& object = box.object().addChild("ColorPicker" + std::to_string(i));
        ColorPicker& picker = object.add<ColorPicker>();
        picker.rect = {16, 46, 368, 180};
        const glm::vec4 paint = CarModels::defaultPaint(i);
        picker.setColorWithoutNotify({paint.r, paint.g, paint.b, 1.0f});
        object.setActive(false);
        g.menu.colorPickerList.push_back(&picker);
    }
    leftLabel(box.object(), "HexCaption", {16, 240, 80, 44}, "Hex #", 24.0f);
    SceneObject& field = box.object().addChild("HexField");
    TextField& hex = field.add<TextField>();
    hex.rect = {100, 240, 284, 44};
    hex.placeholder = "RRGGBB";
    hex.maxLength = 16;
    g.hexField = &field.add<HexColorField>();
}

void upgradePanel(Garage& g) {
    SceneObject& root = g.canvas.addChild("upgradeParent");
    Image& box = ScreenKit::panel(root, "upgradeParentPanel", upgradeBox, solid);
    SceneObject& panel = box.object();
    ScreenKit::label(panel, "UpgradeTitle", {0, 10, upgradeBox.width, 44}, "Upgrades", 34.0f)
        .color = gold;
    attributeButtons(g, panel);
    for (int i = 0; i < offeredCars; ++i)
        g.menu.upgradePanel.push_back(&carUpgradePanel(g, panel, i));
    Button& close =
        dispatched(panel, "ExitUpgradePanel", {upgradeBox.width - 64, 8, 56, 48}, "X", g.menu);
    close.color = red;
    close.back = true;
    g.menu.ExitUpgradePanel = &close;
    Button& done = dispatched(root, "UpgradeExit", {1040, 630, 220, 76}, "Done", g.menu);
    done.color = accent;
    g.menu.ExitUpgradeMain = &done;
    paintShop(g, root);
    panel.setActive(false);
    close.object().setActive(false);
    done.object().setActive(false);
    root.setActive(false);
    g.menu.upgradeParent = &root;
    g.menu.upgradeParentPanel = &panel;
}

void upgradeNotices(Garage& g) {
    Image& toast = ScreenKit::panel(g.canvas, "upGradedPanel", {440, 636, 580, 64}, green);
    ScreenKit::label(toast.object(), "UpgradedText", {0, 9, 580, 46}, "Upgraded!", 34.0f);
    toast.object().add<PanelTimeout>().seconds = 1.2f;
    toast.object().setActive(false);
    g.menu.upGradedPanel = &toast.object();
    SceneObject& low = modal(g.canvas, "lowBalancePanel", {390, 230, 500, 260});
    SceneObject& lowBox = boxOf(low);
    ScreenKit::label(lowBox, "LowBalanceText", {0, 40, 500, 50}, "Not enough coins", 38.0f).color =
        gold;
    ScreenKit::label(lowBox, "LowBalanceHint", {0, 100, 500, 40},
                     "Win races or watch videos for more.", 24.0f);
    Button& ok = ScreenKit::button(lowBox, "LowBalanceOk", {150, 170, 200, 64}, "OK");
    ok.back = true;
    ok.onClick([panel = Ref<SceneObject>(&low)] {
        if (SceneObject* p = panel.get())
            p->setActive(false);
    });
    g.menu.lowBalancePanel = &low;
}

// ---- settings, quit, free coins -------------------------------------------------------------

// The settings rows: a caption at the left, the control at the right.
constexpr float rowCaptionX = 50.0f;
constexpr float rowControlX = 290.0f;

Slider& volumeRow(SceneObject& box, const std::string& name, const std::string& caption, float y) {
    leftLabel(box, name + "Caption", {rowCaptionX, y, 220, 44}, caption, 28.0f);
    Slider& slider = box.addChild(name).add<Slider>();
    slider.rect = {rowControlX, y + 6, 340, 32};
    return slider;
}

void qualityRow(Garage& g, SceneObject& box, float y) {
    leftLabel(box, "QualityCaption", {rowCaptionX, y, 220, 44}, "Graphics", 28.0f);
    Button& down = ScreenKit::bound(box, "QualityDown", {rowControlX, y, 56, 44}, "", g.menu,
                                    &MainMenuController::quality1);
    down.picture = std::string(IconNames::arrowLeft);
    g.menu.qualityLeft = &down.object();
    const std::array<const char*, 3> marks{"Low", "Medium", "High"};
    for (std::size_t i = 0; i < marks.size(); ++i) {
        Label& mark = ScreenKit::label(box, std::string("Quality") + marks[i],
                                       {rowControlX + 66, y, 208, 44}, marks[i], 28.0f);
        mark.color = gold;
        mark.object().setActive(false);
        g.menu.lowHigh.push_back(&mark.object());
    }
    Button& up = ScreenKit::bound(box, "QualityUp", {rowControlX + 284, y, 56, 44}, "", g.menu,
                                  &MainMenuController::quality);
    up.picture = std::string(IconNames::arrowRight);
    g.menu.qualityRight = &up.object();
}

// A row of the controls page: the action, its two keys and its pad button.
void controlsRow(ControlsPage& page, SceneObject& box, ControlAction action, float y) {
    const auto index = static_cast<std::size_t>(action);
    leftLabel(box, "ControlsCaption" + std::to_string(index), {40, y, 240, 50},
              std::string(ControlBindings::title(action)), 26.0f);
    const std::array<UiRect, ControlsPage::slotsPerRow> places{
        UiRect{290, y, 180, 50}, UiRect{480, y, 180, 50}, UiRect{690, y, 170, 50}};
    for (std::size_t slot = 0; slot < places.size(); ++slot) {
        Button& button =
            ScreenKit::button(box, ControlsPage::slotName(action, slot), places[slot], "");
        button.color = slot == ControlBindings::padSlot ? grey : cardLight;
        button.onClick([target = Ref<ControlsPage>(&page), action, slot] {
            if (ControlsPage* live = target.get())
                live->choose(action, slot);
        });
        page.rows[index][slot] = &button;
    }
}

ControlsPage& controlsPanel(Garage& g) {
    SceneObject& panel = modal(g.canvas, "_controlsPanel", {190, contentTop + 5, 900, 590});
    SceneObject& box = boxOf(panel);
    ControlsPage& page = panel.add<ControlsPage>();
    page.panel = &panel;
    ScreenKit::label(box, "ControlsTitle", {0, 12, 900, 48}, "Controls", 36.0f).color = gold;
    leftLabel(box, "ControlsKeys", {290, 64, 370, 30}, "Keys", 22.0f);
    leftLabel(box, "ControlsPad", {690, 64, 170, 30}, "Pad", 22.0f);
    float y = 100.0f;
    for (ControlAction action : ControlBindings::actions()) {
        controlsRow(page, box, action, y);
        y += 58.0f;
    }
    Label& notice = leftLabel(box, "ControlsNotice", {40, 448, 820, 40}, "", 24.0f);
    notice.color = gold;
    page.notice = &notice;
    leftLabel(box, "ControlsHint", {40, 488, 820, 28},
              "The pad's triggers and left stick always drive.", 20.0f);
    ScreenKit::bound(box, "ControlsReset", {120, 522, 200, 56}, "Reset", page, &ControlsPage::Reset)
        .color = red;
    Button& cancel = ScreenKit::bound(box, "ControlsCancel", {350, 522, 200, 56}, "Cancel", page,
                                      &ControlsPage::Cancel);
    cancel.object().setActive(false);
    page.cancelButton = &cancel.object();
    ScreenKit::bound(box, "ControlsExit", {580, 522, 200, 56}, "Close", page, &ControlsPage::Close)
        .back = true;
    return page;
}

void displayRows(SceneObject& panel, SceneObject& box, float y) {
    DisplayOptions& options = panel.add<DisplayOptions>();
    leftLabel(box, "FullScreenCaption", {rowCaptionX, y, 220, 44}, "Full screen", 28.0f);
    options.fullScreenButton = &ScreenKit::bound(box, "FullScreen", {rowControlX, y, 160, 44},
                                                 "Off", options, &DisplayOptions::ToggleFullScreen);
    y += 60.0f;
    leftLabel(box, "TextSizeCaption", {rowCaptionX, y, 220, 44}, "Text size", 28.0f);
    float x = rowControlX;
    for (std::size_t i = 0; i < DisplayChoices::textPercents.size(); ++i) {
        const int percent = DisplayChoices::textPercents[i];
        Button& button = ScreenKit::button(box, DisplayOptions::textButtonName(percent),
                                           {x, y, 104, 44}, std::to_string(percent) + "%");
        button.onClick([target = Ref<DisplayOptions>(&options), percent] {
            if (DisplayOptions* live = target.get())
                live->chooseTextSize(percent);
        });
        options.textButtons[i] = &button;
        x += 118.0f;
    }
}

void settingsPanel(Garage& g) {
    SceneObject& panel = modal(g.canvas, "_settingPanel", {290, contentTop + 5, 700, 590});
    SceneObject& box = boxOf(panel);
    ScreenKit::label(box, "SettingsTitle", {0, 15, 700, 50}, "Settings", 40.0f).color = gold;
    Slider& music = volumeRow(box, "MusicSlider", "Music", 85);
    Slider& sound = volumeRow(box, "SoundSlider", "Effects", 145);
    Ref<MainMenuController> menu(&g.menu);
    music.onValueChanged([menu](float) {
        if (MainMenuController* live = menu.get())
            live->MusicSlider();
    });
    sound.onValueChanged([menu](float) {
        if (MainMenuController* live = menu.get())
            live->SoundSlider();
    });
    g.menu._musicSlider = &music;
    g.menu._SoundSlider = &sound;
    qualityRow(g, box, 205);
    displayRows(panel, box, 265);
    ControlsPage& controls = controlsPanel(g);
    ScreenKit::bound(box, "Controls", {250, 405, 200, 56}, "Controls", controls,
                     &ControlsPage::Open)
        .color = grey;
    dispatched(box, "SettingExit", {250, 510, 200, 60}, "Close", g.menu).back = true;
    g.menu._settingPanel = &panel;
}

void exitPanel(Garage& g) {
    SceneObject& panel = modal(g.canvas, "_exitPanel", {390, 230, 500, 260});
    SceneObject& box = boxOf(panel);
    ScreenKit::label(box, "ExitText", {0, 50, 500, 60}, "Quit the game?", 40.0f);
    dispatched(box, "Yes", {60, 160, 170, 64}, "Yes", g.menu).color = red;
    dispatched(box, "No", {270, 160, 170, 64}, "No", g.menu).back = true;
    g.menu._exitPanel = &panel;
}

template <class Offer>
Offer& offerCard(SceneObject& parent, int number, float y, const char* watchName,
                 void (Offer::*watch)()) {
    const std::string n = std::to_string(number);
    Image& panel = ScreenKit::panel(parent, "FreeCash" + n, {30, y, 620, 80}, cardLight);
    SceneObject& object = panel.object();
    Offer& offer = object.add<Offer>();
    const FreeCashOffer::Terms& terms = offer.terms();
    Label& caption = leftLabel(object, "FreeCashCaption" + n, {20, 6, 330, 36},
                               std::to_string(terms.coins) + " coins", 28.0f);
    caption.color = gold;
    Label& count = ScreenKit::label(object, "AdsText" + n, {20, 42, 50, 32}, "0", 24.0f);
    count.align = Label::Align::Right;
    leftLabel(object, "FreeCashTarget" + n, {76, 42, 280, 32},
              "of " + std::to_string(terms.target) + " videos", 24.0f);
    Button& b = ScreenKit::bound(object, watchName, {430, 10, 170, 60}, "Watch", offer, watch);
    b.color = green;
    offer.AdsText = &count;
    return offer;
}

void freeCashPopup(SceneObject& parent, const std::vector<FreeCashOffer*>& offers) {
    SceneObject& popup = modal(parent, "FreeCashPopup", {390, 190, 500, 340});
    SceneObject& box = boxOf(popup);
    ScreenKit::label(box, "FreeCashTitle", {0, 30, 500, 50}, "Free coins!", 40.0f).color = gold;
    Label& amount = ScreenKit::label(box, "FreeCashText", {0, 110, 500, 80}, "", 64.0f);
    FreeCashScript& script = popup.add<FreeCashScript>();
    script.FreeCashPopup = &popup;
    ScreenKit::bound(box, "CloseFreeCashPopup", {150, 250, 200, 64}, "Close", script,
                     &FreeCashScript::CloseFreeCashPopup)
        .back = true;
    for (FreeCashOffer* offer : offers) {
        offer->FreeCashPopup = &popup;
        offer->FreeCashText = &amount;
    }
}

void freeCoinsPanel(Garage& g) {
    SceneObject& panel = modal(g.canvas, "freeCoinsPanel", {290, contentTop + 10, 700, 520});
    SceneObject& box = boxOf(panel);
    ScreenKit::label(box, "FreeCoinsTitle", {0, 14, 700, 50}, "Free coins", 40.0f).color = gold;
    const float top = 80.0f;
    std::vector<FreeCashOffer*> offers{
        &offerCard<FreeCash1>(box, 1, top, "WatchAdFor2000", &FreeCash1::WatchAdFor2000),
        &offerCard<FreeCash2>(box, 2, top + 90, "WatchAdFor5000", &FreeCash2::WatchAdFor5000),
        &offerCard<FreeCash3>(box, 3, top + 180, "WatchAdFor15000", &FreeCash3::WatchAdFor15000),
        &offerCard<FreeCash4>(box, 4, top + 270, "WatchAdFor50000", &FreeCash4::WatchAdFor50000),
    };
    dispatched(box, "Back", {250, 446, 200, 60}, "Close", g.menu).back = true;
    // The popup is a child of the panel so that it is drawn above the cards.
    freeCashPopup(panel, offers);
    g.menu.freeCoinsPanel = &panel;
}

// ---- purchase panels ------------------------------------------------------------------------

void purchasePanels(Garage& g) {
    SceneObject& unlock = modal(g.canvas, "UnlockPanel", {390, 230, 500, 260});
    SceneObject& unlockBox = boxOf(unlock);
    ScreenKit::label(unlockBox, "UnlockText", {0, 50, 500, 60}, "Buy this car?", 40.0f);
    ScreenKit::bound(unlockBox, "UnlockYes", {60, 160, 170, 64}, "Buy", g.menu,
                     &MainMenuController::UnlockYes)
        .color = green;
    ScreenKit::bound(unlockBox, "UnlockNo", {270, 160, 170, 64}, "Cancel", g.menu,
                     &MainMenuController::UnlockNo)
        .back = true;
    g.menu.UnlockPanel = &unlock;
    SceneObject& lock = modal(g.canvas, "lockPanel", {390, 230, 500, 260});
    SceneObject& lockBox = boxOf(lock);
    ScreenKit::label(lockBox, "Insufficient", {0, 50, 500, 60}, "", 38.0f).color = gold;
    ScreenKit::bound(lockBox, "LockOk", {150, 160, 200, 64}, "OK", g.menu,
                     &MainMenuController::LockOk)
        .back = true;
    g.menu.lockPanel = &lock;
}

// ---- tutorial -------------------------------------------------------------------------------

// A step that points at a button is a coach mark: the garage dims but for the button, which
// keeps taking the finger. Where the button is not on screen yet (the upgrade panel is shut, the
// player is still on the main page), the mark points at the way there instead; where a panel
// the player opened lies over it, at that panel's way back. So no step can leave the player
// facing a screen where nothing answers.
class CoachMarkPath : public Component {
  public:
    // The button the step asks for first, then the ones that lead to it.
    std::vector<std::string> path;

    void onEnable() override { aim(); }
    void onLateFrame() override { aim(); }

  private:
    void aim() {
        Widget* mark = object().get<Widget>();
        if (!mark)
            return;
        for (const std::string& name : path)
            for (Button* button : UiQuery::pressableButtons(runtime(), name)) {
                if (!throughTheHole(*mark, *button))
                    closeWhatCovers(*mark, *button);
                return;
            }
        mark->spotlight.reset();
    }
    bool throughTheHole(Widget& mark, Button& button) {
        mark.spotlight = &button;
        return UiHitTest::reachable(runtime(), button);
    }
    // Points at the topmost way back that the hole would reach; at `wanted` when there is none.
    void closeWhatCovers(Widget& mark, Button& wanted) {
        const std::vector<Widget*> order = UiQuery::drawOrder(runtime());
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if (auto* back = dynamic_cast<Button*>(*it);
                back && back->back && back->pressable() && throughTheHole(mark, *back))
                return;
        mark.spotlight = &wanted;
    }
};

struct Overlay {
    UiRect box;
    // "{Tap}" stands for the verb of the pointer in use ("Tap", "Click").
    const char* text;
    // The button pointed at and the ways to it; none: the step waits for its own OK.
    std::vector<std::string> path;
};
// Indexed by the overlay number the tutorial steps show.
const std::array<Overlay, 9>& overlays() {
    static const std::array<Overlay, 9> table{{
        {{340, 240, 600, 240}, "Welcome to Ramp Rush! Let's get you on the road.", {}},
        {{510, 610, 480, 80}, "{Tap} Play to open the showroom.", {"Play"}},
        {{560, 550, 470, 70},
         "Make your car better: upgrade it in the showroom.",
         {"Upgrade", "Play"}},
        {{560, 633, 470, 70}, "{Tap} Select to drive this car.", {"nextbtn", "Play"}},
        {{440, 250, 250, 130}, "{Tap} Upgrade beside Top speed.", {"speed", "Upgrade", "Play"}},
        {{340, 240, 600, 240}, "Top speed upgraded! Each step makes the car faster.", {}},
        {{440, 500, 250, 130}, "Now upgrade the Steering.", {"steering", "Upgrade", "Play"}},
        {{340, 240, 600, 240}, "Steering upgraded! Sharper turns on every track.", {}},
        {{560, 633, 470, 70}, "All set: {tap} Done.", {"UpgradeExit", "Upgrade", "Play"}},
    }};
    return table;
}

constexpr UiColor tutorialCard{0.05f, 0.1f, 0.25f, 0.95f};

// What a step's card holds: its hand, its line and, for a step that waits for it, its OK.
void fillCard(Garage& g, SceneObject& box, const Overlay& o, const std::string& n) {
    icon(box, "TutHand" + n, {12, 12, 56, 56}, IconNames::hand, gold);
    const DeviceWords::Lines lines = DeviceWords::pointer(o.text);
    Label& text = leftLabel(box, "TutText" + n, {80, 10, o.box.width - 96, o.box.height - 20},
                            lines.mouse, 26.0f);
    text.object().add<DeviceWords>().lines = lines;
    if (!o.path.empty())
        return;
    text.rect.height = 120;
    ScreenKit::bound(box, "StateOK", {o.box.width / 2 - 90, o.box.height - 84, 180, 64}, "OK",
                     g.menu, &MainMenuController::StateOK)
        .color = accent;
}

// A step with its own OK is a card the rest of the garage stays usable around; a step that
// points at a button dims the garage, with its card on the dim.
Image& overlay(Garage& g, SceneObject& root, const Overlay& o, const std::string& n) {
    if (o.path.empty()) {
        Image& card = ScreenKit::panel(root, "TutState" + n, o.box, tutorialCard);
        fillCard(g, card.object(), o, n);
        return card;
    }
    Image& dimmed = ScreenKit::backdrop(root, "TutState" + n, {0.0f, 0.0f, 0.0f, 0.45f});
    Image& card = ScreenKit::panel(dimmed.object(), "TutCard" + n, o.box, tutorialCard);
    fillCard(g, card.object(), o, n);
    dimmed.object().add<CoachMarkPath>().path = o.path;
    return dimmed;
}

void tutorialOverlays(Garage& g) {
    SceneObject& root = g.canvas.addChild("TutStates");
    for (std::size_t i = 0; i < overlays().size(); ++i) {
        Image& image = overlay(g, root, overlays()[i], std::to_string(i));
        image.object().setActive(false);
        g.menu.TutStates.push_back(&image);
    }
}

void playServices(Scene& scene, const SceneSettings& settings) {
    GPGManager& gpg = scene.create("GPGManager").add<GPGManager>();
    settings.playGames.applyTo(gpg);
}

// One hex field serves every car: it moves to the shown car's picker when the panel opens.
void hexFollowsTheShownCar(Garage& g) {
    Button* upgrade = g.menu.upgradeBtn ? g.menu.upgradeBtn->get<Button>() : nullptr;
    if (!upgrade || !g.hexField)
        return;
    upgrade->onClick(
        [menu = Ref<MainMenuController>(&g.menu), hex = Ref<HexColorField>(g.hexField)] {
            MainMenuController* live = menu.get();
            HexColorField* field = hex.get();
            const auto car = live ? static_cast<std::size_t>(live->count) : 0;
            if (field && live && car < live->colorPickerList.size())
                field->setColorPicker(live->colorPickerList[car].get());
        });
}

void settingsData(Garage& g) {
    g.menu.price = g.settings.garage.prices;
    g.menu.CarStars = g.settings.garage.carStars;
    g.menu.storePages = g.settings.storePages;
}
} // namespace

void MainScene::build(Scene& scene, const SceneSettings& settings) {
    playServices(scene, settings);
    // The controller's creation reads the upgrade handler, so the handler comes first.
    Upgrader& upgrader = scene.create("Upgrader").add<Upgrader>();
    UpgradeLevelInc& levels = scene.create("UpgradeLevelInc").add<UpgradeLevelInc>();
    SceneObject& controller = scene.create("MainMenuController");
    MainMenuController& menu = controller.add<MainMenuController>();
    SceneObject& canvas = scene.create("Canvas");
    Garage g{scene, settings, menu, upgrader, levels, canvas};
    settingsData(g);
    world(g);
    audio(g, controller.runtime());
    mainPage(g);
    showroomPage(g);
    upgradePanel(g);
    settingsPanel(g);
    exitPanel(g);
    freeCoinsPanel(g);
    purchasePanels(g);
    upgradeNotices(g);
    tutorialOverlays(g);
    hexFollowsTheShownCar(g);
}

} // namespace rr
