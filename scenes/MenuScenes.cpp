/*
 * Builds the two menu screens as code: the choice of game mode over a 3D stunt ground, and the
 * scrolling level list of a career mode. Each builder creates its screen script first, then the
 * widgets, and hands the script references to the parts it drives: counters, locks, tutorial and
 * loading screen. Clicks travel back through handlers that look the script up when pressed.
 * Creation order is also drawing order, so the tutorial overlay comes after the controls it dims
 * and the loading screen comes last.
 */
#include "scenes/MenuScenes.h"

#include "garage/DrawGizmosScript.h"
#include "garage/LightBehaviorAuto.h"
#include "garage/MarketingScript.h"
#include "garage/ScrollTexture.h"
#include "garage/SpriteChanger.h"
#include "garage/mesh.h"
#include "menus/levelselection.h"
#include "menus/modeselection.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/IconNames.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/SceneSettings.h"
#include "scenes/ScreenKit.h"
#include "shell/DeviceWords.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rr {

namespace {
constexpr UiColor night{0.05f, 0.07f, 0.16f, 1.0f};
constexpr UiColor glass{0.04f, 0.06f, 0.14f, 0.72f};
constexpr UiColor sunset{0.98f, 0.55f, 0.12f, 1.0f};
constexpr UiColor gold{1.0f, 0.8f, 0.25f, 1.0f};
constexpr UiColor asphalt{0.18f, 0.19f, 0.24f, 1.0f};

// The AdMob banner takes the top 100 reference units of the menus.
constexpr float belowBanner = 110.0f;

// Runs `call` on a script of the same scene when the button is clicked, while that script lives.
template <class T, class Call> void onPress(Button& button, T& script, Call call) {
    // The handler keeps a Ref instead of the script's address and resolves it at click time, so a
    // click after the script is gone does nothing. `call` is copied in, so whatever it captures
    // must be held by value or outlive the button.
    button.onClick([target = Ref<T>(&script), call] {
        if (T* live = target.get())
            call(*live);
    });
}

template <class T, class Call>
Button& bound(SceneObject& parent, const std::string& name, UiRect rect, const std::string& caption,
              T& script, Call call) {
    Button& button = ScreenKit::button(parent, name, rect, caption);
    onPress(button, script, call);
    return button;
}

// Builds the chips in the order coins, score, stars. The result goes straight into a screen's
// `upperlayerText`, so a reader of that array depends on this order, and the three arrays below
// have to be reordered together with it.
std::array<Ref<Label>, 3> counters(SceneObject& canvas) {
    const char* icons[] = {"coin", "star", "star"};
    const char* names[] = {"CoinsText", "ScoreText", "StarsText"};
    const UiColor inks[] = {gold, {0.55f, 0.85f, 1.0f, 1.0f}, gold};
    std::array<Ref<Label>, 3> labels;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Chips are 220 wide on a step of 240, giving left edges of 560, 800 and 1040; the last
        // one ends at 1260, inside the 1280 wide layout.
        const float x = 560.0f + 240.0f * static_cast<float>(i);
        Image& chip = ScreenKit::panel(canvas, std::string(names[i]) + "Chip",
                                       {x, belowBanner, 220, 56}, glass);
        Image& icon = ScreenKit::panel(chip.object(), std::string(names[i]) + "Icon",
                                       {8, 8, 40, 40}, inks[i]);
        icon.picture = icons[i];
        Label& label = ScreenKit::label(chip.object(), names[i], {56, 4, 156, 48}, "0", 30.0f);
        label.align = Label::Align::Left;
        labels[i] = Ref<Label>(&label);
    }
    return labels;
}

// Plain pointers to objects the scene owns; both screens turn them into Refs as soon as they get
// them.
struct LoadingParts {
    SceneObject* screen;
    Image* picture;
    Image* fill;
};

// Drawn last, so that it covers the screen while the next scene loads.
LoadingParts loadingScreen(SceneObject& canvas, const std::string& caption) {
    Image& cover = ScreenKit::backdrop(canvas, "Loading", night);
    SceneObject& screen = cover.object();
    Image& picture = ScreenKit::panel(screen, "LoadingPicture", {490, 170, 300, 220}, sunset);
    ScreenKit::label(screen, "LoadingText", {0, 420, 1280, 60}, caption, 34.0f);
    ScreenKit::panel(screen, "LoadingTrack", {390, 500, 500, 18}, {0.2f, 0.2f, 0.3f, 1.0f});
    // The fill has the same rectangle as the track beneath it, so progress is shown through
    // `fillAmount` alone: 0 leaves the bare track and 1 covers it. The widget is not resized.
    Image& fill = ScreenKit::panel(screen, "LoadingFill", {390, 500, 500, 18}, sunset);
    fill.fillAmount = 0.0f;
    // Hiding the root hides the picture, text and bar with it, so the script has a single object
    // to switch on when a load begins.
    screen.setActive(false);
    return {&screen, &picture, &fill};
}

// A tutorial step: the screen dims but for the control to press, which takes the finger
// through the hole; a hand points at it and a line says why.
Image& tutorialPicture(SceneObject& canvas, Widget* pointed, UiRect hand, UiRect line,
                       const std::string& text) {
    Image& overlay = ScreenKit::backdrop(canvas, "Tutstates", {0.0f, 0.0f, 0.0f, 0.35f});
    // The overlay covers the whole canvas, so without the spotlight the control the player is
    // asked to press would be blocked like the rest.
    overlay.spotlight = pointed;
    Image& pointer = ScreenKit::panel(overlay.object(), "TutorialHand", hand, gold);
    pointer.picture = IconNames::hand;
    const DeviceWords::Lines lines = DeviceWords::pointer(text);
    // The label starts with the mouse wording, and the DeviceWords script added to it carries the
    // whole set for the other input devices.
    Label& words = ScreenKit::label(overlay.object(), "TutorialText", line, lines.mouse, 32.0f);
    words.color = gold;
    words.object().add<DeviceWords>().lines = lines;
    overlay.object().setActive(false);
    return overlay;
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid for every caller.
const std::vector<std::string>& promotionPictures() {
    static const std::vector<std::string> pictures{
        "car", "nitro", "steering-wheel", "star", "coin", "pedal-throttle", "arrow-up"};
    return pictures;
}

// What a cross-promotion button does with the page it is bound to.
using PromotionHandler = std::function<void(Runtime&, const StorePages::Promotion&)>;

// The cross-promotion row along the bottom, each button bound to its own page; returns the
// buttons in order.
std::vector<Button*> promotionRow(SceneObject& canvas, const SceneSettings& settings,
                                  const PromotionHandler& open) {
    std::vector<Button*> buttons;
    const std::vector<StorePages::Promotion>& promos = settings.storePages.promotions;
    const float width = 250.0f;
    const float gap = 20.0f;
    // Centres the row: n buttons take n * 250 + (n - 1) * 20 units. Four take 1060, which in a
    // 1280 wide layout leaves 110 on either side.
    float x = (Widget::referenceWidth - promos.size() * width - (promos.size() - 1) * gap) / 2;
    for (const StorePages::Promotion& promo : promos) {
        Button& button = ScreenKit::button(canvas, promo.button, {x, 660, width, 52}, "More games");
        button.color = {0.45f, 0.2f, 0.6f, 1.0f};
        button.picture = "car";
        // `promo` and `open` are copied into the handler, because the settings and the caller's
        // function may be gone by the time of a click. The button is captured by reference, which
        // holds because the handler belongs to that same button.
        button.onClick([&button, promo, open] { open(button.object().runtime(), promo); });
        SpriteChanger& changer = button.object().add<SpriteChanger>();
        changer.sprites = promotionPictures();
        changer.firstIcon = settings.decorations.firstPromotionIcon;
        changer.secondIcon = settings.decorations.secondPromotionIcon;
        buttons.push_back(&button);
        x += width + gap;
    }
    return buttons;
}

// The last two promotions are new games: they show from the release date on.
void gateNewPromotions(Scene& scene, const SceneSettings& settings,
                       const std::vector<Button*>& promos) {
    MarketingScript& gate = scene.create("MarketingIcons").add<MarketingScript>();
    gate.Day = settings.decorations.Day;
    gate.Month = settings.decorations.Month;
    gate.Year = settings.decorations.Year;
    // Starts at index 2, so the first two buttons stay visible and the rest are hidden until the
    // gate shows them. That makes "the last two" true for a row of four, and the order of the
    // promotions in the settings decides which ones wait.
    for (std::size_t i = 2; i < promos.size(); ++i) {
        promos[i]->object().setActive(false);
        gate.marketingICONS.emplace_back(&promos[i]->object());
    }
}

// Every call makes a separate material, so a later change to one object's look, such as the unlit
// sign below, does not spread to others.
std::shared_ptr<Material> material(const char* name, glm::vec4 color, ProceduralTexture texture,
                                   glm::vec2 scale = {1.0f, 1.0f}) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    m->texture = texture;
    m->textureScale = scale;
    return m;
}

MeshRenderer& solid(Scene& scene, const char* name, Mesh mesh, glm::vec3 at,
                    std::shared_ptr<Material> look) {
    SceneObject& object = scene.create(name);
    object.transform().localPosition = at;
    MeshRenderer& renderer = object.add<MeshRenderer>();
    renderer.mesh = std::make_shared<const Mesh>(std::move(mesh));
    renderer.materials.push_back(std::move(look));
    return renderer;
}

// Behind the mode screen: dusk over a stunt ground, with a scrolling sign and a ramp.
void stuntGround(Scene& scene) {
    SceneObject& eye = scene.create("MenuCamera");
    eye.transform().localPosition = {0.0f, 3.0f, -12.0f};
    eye.add<Camera>().fieldOfView = 55.0f;
    Environment& look = scene.create("Environment").add<Environment>();
    look.sky.zenith = {0.08f, 0.1f, 0.3f};
    look.sky.horizon = {0.95f, 0.5f, 0.25f};
    look.sky.sunDirection = {0.4f, 0.5f, -1.0f};
    look.fogStart = 40.0f;
    look.fogEnd = 160.0f;
    SceneObject& sun = scene.create("Sun");
    sun.transform().setLocalEuler({35.0f, -20.0f, 0.0f});
    sun.add<Light>();
    // The dusk light breathes slowly, so the screen never looks frozen while the player reads.
    LightBehaviorAuto& glow = sun.add<LightBehaviorAuto>();
    // The curve starts and ends at 0.8 and peaks at 1.05 halfway; equal ends let it repeat without
    // a jump in brightness.
    glow.LightCurve = AnimationCurve({{0.0f, 0.8f, 0, 0}, {0.5f, 1.05f, 0, 0}, {1.0f, 0.8f, 0, 0}});
    glow.GraphScaleX = 6.0f;
    glow.GraphScaleY = 1.0f;
    solid(scene, "Ground", Mesh::plane(200, 200), {0, 0, 20},
          material("Ground", {0.55f, 0.55f, 0.6f, 1}, ProceduralTexture::Asphalt, {20, 20}));
    // The sign hangs in the band between the top bar and the mode cards.
    for (float x : {-9.0f, 9.0f})
        solid(scene, "SignPost", Mesh::box({0.4f, 8, 0.4f}), {x, 4, 8.2f},
              material("Post", {0.3f, 0.3f, 0.35f, 1}, ProceduralTexture::None));
    // The sign is 26 wide and the posts stand at x -9 and 9, so it overhangs both. The posts are
    // at z 8.2, slightly farther from the camera at z -12 than the sign at z 8, which keeps its
    // face in front of them.
    MeshRenderer& sign =
        solid(scene, "Sign", Mesh::box({26, 1.4f, 0.3f}), {0, 7.3f, 8},
              material("Sign", {1, 0.8f, 0.2f, 1}, ProceduralTexture::Stripes, {10, 1}));
    sign.materials[0]->unlit = true;
    sign.object().add<mesh>();
    ScrollTexture& scroll = sign.object().add<ScrollTexture>();
    scroll.m_XValue = 0.25f;
    scroll.m_YValue = 0.0f;
    // Where the showroom car would stand if this ground were ever used for one.
    scene.create("CarSpot").add<DrawGizmosScript>();
}

// One row of the card table. `name` serves as the button's widget name and as the prefix of its
// children's names, so it has to differ between cards. The `press` functions capture nothing and
// receive the live script from the click handler.
struct ModeCard {
    std::string_view name;
    std::function<void(modeselection&)> press;
    const char* title;
    const char* subtitle;
    const char* icon;
    UiColor color;
};

// Returns the first career mode's card, the one the tutorial points at.
Button& modeCards(SceneObject& canvas, modeselection& screen) {
    const ModeCard cards[] = {
        {CareerMode::first().listScene.name,
         [](modeselection& s) { s.SceneLoad(std::string(CareerMode::first().listScene.name)); },
         "STUNT CAREER",
         "20 levels of ramps and loops",
         "car",
         {0.15f, 0.45f, 0.9f, 1.0f}},
        {CareerMode::second().listScene.name,
         [](modeselection& s) { s.SceneLoad(std::string(CareerMode::second().listScene.name)); },
         "IMPOSSIBLE",
         "20 levels on the edge",
         "nitro",
         {0.85f, 0.25f, 0.25f, 1.0f}},
        {SceneId::FreeMode.name,
         [](modeselection& s) { s.FreeMode(); },
         "FREE DRIVE",
         "the open city, with gifts",
         "steering-wheel",
         {0.2f, 0.65f, 0.35f, 1.0f}},
    };
    // Cards are 340 wide with a gap of 40, so their left edges fall at 80, 460 and 840.
    float x = 80.0f;
    Button* first = nullptr;
    for (const ModeCard& c : cards) {
        const std::string name(c.name);
        // The caption is left empty because the title and subtitle are separate labels placed
        // under the icon.
        Button& button = bound(canvas, name, {x, 250, 340, 300}, "", screen, c.press);
        button.color = c.color;
        Image& icon =
            ScreenKit::panel(button.object(), name + "Icon", {100, 30, 140, 120}, {1, 1, 1, 0.95f});
        icon.picture = c.icon;
        ScreenKit::label(button.object(), name + "Title", {0, 170, 340, 50}, c.title, 38.0f);
        ScreenKit::label(button.object(), name + "Text", {0, 225, 340, 40}, c.subtitle, 22.0f);
        x += 380.0f;
        if (!first)
            first = &button;
    }
    // The table is a fixed array with entries, so `first` is set by now. Reordering the table also
    // changes which card the tutorial highlights.
    return *first;
}

// Sets no click handler; the caller attaches one with the script of its own screen. The `back`
// flag lets the device's back action press this button too.
Button& backButton(SceneObject& canvas, const std::string& name) {
    Button& back = ScreenKit::button(canvas, name, {30, belowBanner, 160, 56}, "Back");
    back.picture = IconNames::arrowLeft;
    back.color = {0.25f, 0.28f, 0.4f, 1.0f};
    back.back = true;
    return back;
}

// Copies at most three loops. With two in the library, slots 0 and 1 are filled and slot 2 keeps
// its default value; without a library service all three do.
std::array<ClipPtr, 3> listMusic(Runtime& runtime) {
    std::array<ClipPtr, 3> clips;
    if (const ClipLibrary* library = runtime.service<ClipLibrary>()) {
        const std::vector<ClipPtr> loops = library->musicLoops();
        for (std::size_t i = 0; i < clips.size() && i < loops.size(); ++i)
            clips[i] = loops[i];
    }
    return clips;
}

// The row of level buttons on a road that runs the length of the list; returns the first.
Button& levelList(SceneObject& canvas, levelselection& list) {
    ScreenKit::panel(canvas, "LevelListFrame", {40, 250, 1200, 320}, glass);
    SceneObject& view = canvas.addChild("LevelList");
    ScrollRect& scroll = view.add<ScrollRect>();
    // The view shows 1180 units of a content 7467 units wide, so the list can scroll by 6287. The
    // children below are placed in content coordinates, not canvas ones.
    scroll.rect = {50, 260, MenuScenes::listViewWidth, 300};
    scroll.vertical = false;
    scroll.contentWidth = MenuScenes::listContentWidth;
    scroll.contentHeight = 300;
    ScreenKit::panel(view, "Road", {0, 205, MenuScenes::listContentWidth, 40}, asphalt);
    ScreenKit::panel(view, "RoadLine", {0, 223, MenuScenes::listContentWidth, 4}, gold);
    // `levelButtonX`, `levels` and `locked` are indexed without a bounds check, so `levelCount`
    // must not exceed the size of any of them. Names and captions count from 1 while indexes and
    // `levelClick` count from 0: the button "Level1" calls `levelClick(0)`.
    for (int i = 0; i < levelselection::levelCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const std::string number = std::to_string(i + 1);
        const UiRect at{MenuScenes::levelButtonX[index], 20, MenuScenes::levelButtonSize,
                        MenuScenes::levelButtonSize};
        // A post from the button down to the road, so the levels read as stops along it.
        ScreenKit::panel(view, "Post" + number, {at.x + at.width / 2 - 5, 190, 10, 20}, gold);
        Button& button = bound(view, "Level" + number, at, "", list,
                               [i](levelselection& s) { s.levelClick(i); });
        button.color = {0.15f, 0.45f, 0.9f, 1.0f};
        ScreenKit::label(button.object(), "LevelCaption" + number, {0, 14, at.width, 30}, "LEVEL",
                         22.0f);
        ScreenKit::label(button.object(), "LevelNumber" + number, {0, 48, at.width, 90}, number,
                         72.0f);
        // The lock is a dark sheet over the whole button, added after the labels so that it covers
        // them. The padlock is its child, so hiding the lock takes both away. It sits 10 units
        // from the lower right corner: 170 - 62 + 52 = 160.
        Image& lock = ScreenKit::panel(button.object(), "Lock" + number,
                                       {0, 0, at.width, at.height}, {0.02f, 0.02f, 0.08f, 0.55f});
        Image& padlock = ScreenKit::panel(lock.object(), "Padlock" + number,
                                          {at.width - 62, at.height - 68, 52, 58}, gold);
        padlock.picture = IconNames::lock;
        list.levels[index] = Ref<SceneObject>(&button.object());
        list.locked[index] = Ref<SceneObject>(&lock.object());
    }
    list.container = Ref<ScrollRect>(&scroll);
    // Relies on the loop having stored the first button's object in slot 0.
    return *list.levels[0]->get<Button>();
}
} // namespace

// There is no backdrop here, unlike on the level list, so that the 3D ground shows behind the
// widgets.
void MenuScenes::modeSelection(Scene& scene, const SceneSettings& settings) {
    stuntGround(scene);
    modeselection& screen = scene.create("modeselection").add<modeselection>();
    screen.storePages = settings.storePages;
    screen.loadingSprite = {"car", "nitro", "steering-wheel"};
    SceneObject& canvas = scene.create("Canvas");
    ScreenKit::panel(canvas, "TopBar", {0, 100, 1280, 76}, glass);
    ScreenKit::label(canvas, "Title", {200, 112, 350, 52}, "CHOOSE A MODE", 36.0f).color = sunset;
    onPress(backButton(canvas, "back"), screen, [](modeselection& s) { s.back(); });
    screen.upperlayerText = counters(canvas);
    Button& firstMode = modeCards(canvas, screen);
    ScreenKit::panel(canvas, "PromoBar", {0, 645, 1280, 75}, glass);
    // Promotion clicks go through the screen script, which has its own copy of the store pages,
    // and are dropped once that script is gone.
    const std::vector<Button*> promos = promotionRow(
        canvas, settings,
        [target = Ref<modeselection>(&screen)](Runtime&, const StorePages::Promotion& page) {
            if (modeselection* live = target.get())
                live->openPromotion(page);
        });
    gateNewPromotions(scene, settings, promos);
    screen.Tutstates =
        Ref<Image>(&tutorialPicture(canvas, &firstMode, {190, 470, 110, 110}, {0, 580, 1280, 50},
                                    "Pick a career mode to start racing"));
    const LoadingParts loading = loadingScreen(canvas, "Loading...");
    screen.loading = Ref<SceneObject>(loading.screen);
    screen.loadingPicture = Ref<Image>(loading.picture);
    screen.loadingfill = Ref<Image>(loading.fill);
}

void MenuScenes::levelSelection(Scene& scene, const SceneSettings& settings,
                                const CareerMode& career) {
    // Compares addresses, not contents, so the caller has to pass the object
    // `CareerMode::second()` returns. A copy of it would get the first mode's title and
    // background.
    const bool second = &career == &CareerMode::second();
    SceneObject& holder = scene.create("levelselection");
    levelselection& list = holder.add<levelselection>();
    // Stores a pointer, so the career mode has to outlive the list script.
    list.career = &career;
    list.loadingSprite = {"car", "nitro", "steering-wheel"};
    list.audioclip = listMusic(holder.runtime());
    SceneObject& canvas = scene.create("Canvas");
    ScreenKit::backdrop(canvas, "Background", second ? UiColor{0.16f, 0.05f, 0.08f, 1.0f} : night);
    ScreenKit::panel(canvas, "TopBar", {0, 100, 1280, 76}, glass);
    ScreenKit::label(canvas, "Title", {0, 190, 1280, 56},
                     second ? "IMPOSSIBLE TRACKS" : "STUNT TRACKS", 46.0f)
        .color = sunset;
    onPress(backButton(canvas, "backBtn"), list, [](levelselection& s) { s.backBtn(); });
    list.upperlayerText = counters(canvas);
    Button& firstLevel = levelList(canvas, list);
    ScreenKit::label(canvas, "Hint", {0, 585, 1280, 40}, "Drag the road to see every level", 24.0f);
    // Here a click opens the page directly from the copy held by the button, with no part played
    // by the list script.
    const std::vector<Button*> promos =
        promotionRow(canvas, settings, [](Runtime& runtime, const StorePages::Promotion& page) {
            page.open(runtime);
        });
    gateNewPromotions(scene, settings, promos);
    // The hand is placed in canvas units. The first button lies at 50 + 40 = 90 across and 260 +
    // 20 = 280 down and ends at 450, so a hand starting at y 420 overlaps its lower edge. Moving
    // the list or its first button means moving the hand.
    list.Tutstates =
        Ref<Image>(&tutorialPicture(canvas, &firstLevel, {120, 420, 100, 100}, {240, 510, 800, 50},
                                    "{Tap} the first level to race it"));
    // Has to stay the last widget built, or whatever is added after it would show through the
    // loading screen.
    const LoadingParts loading = loadingScreen(canvas, "Loading the track...");
    list.loading = Ref<SceneObject>(loading.screen);
    list.loadingPicture = Ref<Image>(loading.picture);
    list.loadingfill = Ref<Image>(loading.fill);
}

} // namespace rr
