/*
 * Builds the simpler showroom around one VehicalSelection script. The script is created first,
 * then the stage, the car information and the controls are made, and each builder stores the
 * objects it creates in the script's fields, through which the script can show and change them.
 * Cars, name plates and prices are separate lists that share the car index, so they must keep the
 * same order and length. The cars, plates, price, lock and modal panels all start hidden.
 */
#include "scenes/MainMenuNewScene.h"

#include "content/CarModels.h"
#include "garage/GarageRotator.h"
#include "garage/VehicalSelection.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/IconNames.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "scenes/SceneSettings.h"
#include "scenes/ScreenKit.h"
#include "shell/VolumeSetting.h"

#include <memory>
#include <string>

namespace rr {

namespace {
constexpr UiColor gold{1.0f, 0.8f, 0.25f, 1.0f};
constexpr UiColor card{0.1f, 0.12f, 0.18f, 0.88f};
constexpr UiColor dim{0.0f, 0.0f, 0.0f, 0.65f};
constexpr UiColor accent{0.95f, 0.45f, 0.1f, 1.0f};
constexpr UiColor green{0.2f, 0.65f, 0.35f, 1.0f};
constexpr UiColor grey{0.35f, 0.38f, 0.45f, 1.0f};
constexpr int cars = CarModels::count;

// The card is named after the panel with \"Box\" added, and controls() looks it up by that name to
// put the buttons on it. Changing the suffix here alone would make that lookup fail. The card is a
// child of the shade, so switching the shade off hides the whole panel.
SceneObject& modal(SceneObject& parent, const std::string& name, const std::string& text) {
    SceneObject& shade = ScreenKit::backdrop(parent, name, dim).object();
    Image& box = ScreenKit::panel(shade, name + "Box", {390, 230, 500, 260}, card);
    ScreenKit::label(box.object(), name + "Text", {0, 50, 500, 60}, text, 38.0f);
    shade.setActive(false);
    return shade;
}

void stage(Scene& scene, VehicalSelection& selection) {
    Environment& env = scene.create("Environment").add<Environment>();
    env.sky.zenith = {0.1f, 0.12f, 0.22f};
    env.sky.horizon = {0.4f, 0.42f, 0.5f};
    SceneObject& sun = scene.create("Light");
    sun.transform().setLocalEuler({50.0f, 30.0f, 0.0f});
    sun.add<Light>();
    SceneObject& view = scene.create("Camera");
    view.transform().localPosition = {0.0f, 1.8f, -6.5f};
    view.transform().setLocalEuler({9.0f, 0.0f, 0.0f});
    view.add<Camera>().fieldOfView = 45.0f;
    MeshRenderer& floor = scene.create("Floor").add<MeshRenderer>();
    // Lit at the corners of a grid, as the main showroom's floor: most of the window, cheaply.
    floor.mesh = std::make_shared<const Mesh>(Mesh::grid(60.0f, 4.0f));
    auto look = std::make_shared<Material>();
    look->color = {0.25f, 0.26f, 0.3f, 1.0f};
    look->texture = ProceduralTexture::Checker;
    look->vertexLit = true;
    floor.materials.push_back(std::move(look));
    // The cars are children of one stand, so a single rotator turns whichever car is shown, and a
    // newly shown car takes over the angle of the last one.
    SceneObject& stand = scene.create("CarStand");
    stand.transform().setLocalEuler({0.0f, 200.0f, 0.0f});
    stand.add<GarageRotator>().speed = 0.3f;
    for (int i = 0; i < cars; ++i) {
        SceneObject& car = stand.addChild("Vehical" + std::to_string(i));
        // The ride height differs from car to car, so each is raised by its own amount to stand on
        // the floor.
        car.transform().localPosition = {0.0f, CarModels::rideHeight(i), 0.0f};
        CarModels::build(car, i, CarModels::Use::Showroom);
        // The cars stand in the same place, so more than one active car would overlap another.
        car.setActive(false);
        selection.vehicalList.push_back(&car);
    }
}

void carInfo(SceneObject& canvas, VehicalSelection& selection) {
    // The plates also share one rectangle and start hidden. They are added in the order of the
    // cars, so entry 4 of properties belongs to entry 4 of vehicalList.
    for (int i = 0; i < cars; ++i) {
        Image& plate =
            ScreenKit::panel(canvas, "properties" + std::to_string(i), {440, 40, 400, 60}, card);
        ScreenKit::label(plate.object(), "CarName" + std::to_string(i), {0, 6, 400, 48},
                         std::string(CarModels::name(i)), 36.0f)
            .color = gold;
        plate.object().setActive(false);
        selection.properties.push_back(&plate.object());
    }
    Image& lock = ScreenKit::panel(canvas, "_lock", {610, 470, 60, 60}, gold);
    lock.picture = std::string(IconNames::lock);
    lock.object().setActive(false);
    selection._lock = &lock.object();
    Image& frame = ScreenKit::panel(canvas, "priceLabel", {520, 540, 240, 50}, card);
    frame.object().setActive(false);
    selection.priceLabel = &frame.object();
    // The price text is a child of the canvas and not of its frame, so hiding the frame does not
    // hide it. Both start hidden, and both are given to the script to be switched together.
    Label& price = ScreenKit::label(canvas, "priceText", {520, 544, 240, 42}, "", 30.0f);
    price.color = gold;
    price.object().setActive(false);
    selection.priceText = &price;
    Image& coins = ScreenKit::panel(canvas, "CoinsBox", {20, 20, 210, 56}, card);
    Image& coin = ScreenKit::panel(coins.object(), "CoinIcon", {10, 8, 40, 40}, gold);
    coin.picture = std::string(IconNames::coin);
    Label& total = ScreenKit::label(coins.object(), "totalCoins", {60, 8, 140, 40}, "0", 30.0f);
    total.align = Label::Align::Left;
    selection.totalCoins = &total;
}

void controls(SceneObject& canvas, VehicalSelection& selection) {
    Button& left = ScreenKit::bound(canvas, "leftArrow", {40, 320, 90, 90}, "", selection,
                                    &VehicalSelection::left);
    left.picture = std::string(IconNames::arrowLeft);
    selection.leftArrow = &left.object();
    Button& right = ScreenKit::bound(canvas, "rightArow", {1150, 320, 90, 90}, "", selection,
                                     &VehicalSelection::right);
    right.picture = std::string(IconNames::arrowRight);
    selection.rightArow = &right.object();
    ScreenKit::bound(canvas, "Back", {20, 630, 200, 70}, "Back", selection, &VehicalSelection::Back)
        .color = grey;
    ScreenKit::bound(canvas, "BuyVehical", {1040, 630, 220, 70}, "Select", selection,
                     &VehicalSelection::BuyVehical)
        .color = accent;
    // The panels are made after the arrows and buttons, so their shade lies over those when a
    // panel is shown.
    SceneObject& unlock = modal(canvas, "UnlockPanel", "Buy this car?");
    SceneObject& unlockBox = *unlock.findChild("UnlockPanelBox");
    ScreenKit::bound(unlockBox, "UnlockYes", {60, 160, 170, 64}, "Buy", selection,
                     &VehicalSelection::UnlockYes)
        .color = green;
    ScreenKit::bound(unlockBox, "UnlockNo", {270, 160, 170, 64}, "Cancel", selection,
                     &VehicalSelection::UnlockNo);
    selection.UnlockPanel = &unlock;
    SceneObject& lock = modal(canvas, "lockPanel", "Not enough coins");
    ScreenKit::bound(*lock.findChild("lockPanelBox"), "LockOk", {150, 160, 200, 64}, "OK",
                     selection, &VehicalSelection::LockOk);
    selection.lockPanel = &lock;
}
} // namespace

void MainMenuNewScene::build(Scene& scene, const SceneSettings& settings) {
    SceneObject& holder = scene.create("VehicalSelection");
    // The script is added before the rest of the scene because the builders below write into its
    // fields.
    VehicalSelection& selection = holder.add<VehicalSelection>();
    selection.price = settings.garage.prices;
    // Gives each car exactly one entry, so a car index is in range: a list of 3 prices is padded
    // with \"0\" for cars 3 to 9, and a longer one is cut to ten.
    selection.price.resize(static_cast<std::size_t>(cars), "0");
    stage(scene, selection);
    SceneObject& canvas = scene.create("Canvas");
    carInfo(canvas, selection);
    controls(canvas, selection);
    SceneObject& click = scene.create("ClickSound");
    AudioSource& source = click.add<AudioSource>();
    // The music plays from the script's object and the click from an object of its own, so each
    // can carry a VolumeSetting with its own key and the player can set sound and music apart.
    AudioSource& music = holder.add<AudioSource>();
    music.loop = true;
    // A run without a clip library still builds the scene; the two sources are then left without a
    // clip.
    if (const ClipLibrary* clips = holder.runtime().service<ClipLibrary>()) {
        source.clip = clips->clip("click");
        music.clip = clips->clip("music1");
    }
    click.add<VolumeSetting>(keys::Sound);
    holder.add<VolumeSetting>(keys::Music);
    selection.SoundPlay = &click;
}

} // namespace rr
