/*
 * Builds the 3D side of the garage: surroundings, floor with turntable, camera, car stand and car
 * templates, plus the sound objects. The build step creates them in turn and stores the ones the
 * menu controller works with in its fields. A car template holds no model, only a function that
 * builds one on the copy it is given. The sound objects are made by a separate call, which needs
 * the runtime to look up the clips.
 */
#include "scenes/ShowroomWorld.h"

#include "garage/Array2D.h"
#include "garage/CameraMove.h"
#include "garage/ColorPickerTester.h"
#include "garage/GarageRotator.h"
#include "garage/LightBehaviorAuto.h"
#include "garage/MainMenuController.h"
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

#include <memory>
#include <string>

namespace rr {

using namespace garagekit;

namespace {

// Each call makes a new material, so a change to one mesh's look doesn't reach another mesh.
std::shared_ptr<Material> material(const std::string& name, glm::vec4 color,
                                   ProceduralTexture texture = ProceduralTexture::None) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    m->texture = texture;
    return m;
}

// Takes the mesh by value and moves it into shared, read-only storage, so callers can pass a
// temporary. The look becomes the renderer's first material.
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
    // The camera stands about 9 units from the turntable's centre, so the car stays well in front
    // of the distance where fog begins.
    env.fogStart = 30.0f;
    env.fogEnd = 90.0f;
    SceneObject& sun = scene.create("GarageLight");
    sun.transform().setLocalEuler({50.0f, 30.0f, 0.0f});
    sun.add<Light>().intensity = 1.1f;
    // The showroom lights swell and ease like a turning spotlight, so the car's paint catches it.
    LightBehaviorAuto& sweep = sun.add<LightBehaviorAuto>();
    // The curve rises from 1.0 to 1.25 at its middle and returns to 1.0. Equal ends let a repeat
    // join without a jump in brightness.
    sweep.LightCurve =
        AnimationCurve({{0.0f, 1.0f, 0, 0}, {0.5f, 1.25f, 0, 0}, {1.0f, 1.0f, 0, 0}});
    sweep.GraphScaleX = 5.0f;
    sweep.GraphScaleY = 1.0f;
}

void floor(Scene& scene) {
    SceneObject& floorObject = scene.create("ShowroomFloor");
    // Lit at the grid's corners: the cheapest surface in the showroom to shade, though it
    // covers most of the window.
    auto look = material("floor", {0.22f, 0.23f, 0.27f, 1.0f}, ProceduralTexture::Checker);
    look->vertexLit = true;
    meshObject(floorObject, "Floor", Mesh::grid(80.0f, 4.0f), std::move(look), {0.0f, 0.0f, 0.0f});
    // The disc hangs under its own child object, so the rotator turns the disc and leaves the
    // floor still.
    SceneObject& turntable = floorObject.addChild("Turntable");
    turntable.add<GarageRotator>().speed = 0.25f;
    // The disc is 0.06 thick and centred at 0.03, so its top lies at 0.06, the same height the car
    // templates add. Change the thickness and both other numbers must follow.
    meshObject(turntable, "TurntableDisc", Mesh::cylinder(3.2f, 0.06f, 48),
               material("turntable", {0.55f, 0.58f, 0.66f, 1.0f}, ProceduralTexture::Stripes),
               {0.0f, 0.03f, 0.0f});
}

CameraMove& camera(Scene& scene) {
    SceneObject& view = scene.create("GarageCamera");
    // In front of the stand, looking back at it, so a car handed over shows its front.
    view.transform().localPosition = {0.0f, 2.3f, 8.6f};
    // Turned by 180 degrees to face the origin from positive z. The 10 degree tilt lowers the line
    // of sight by about 1.5 over 8.6 units, so it passes the stand at a height near 0.8.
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
    // A model with no painted body gets neither the stored paint nor a picker binding.
    if (!body)
        return;
    body->add<hexColorGetter>();
    // The two lists are read as pairs, so each renderer needs its material number at the same
    // position; here the body's renderer goes with material 0.
    Array2D section;
    section.pickerRenderer.push_back(body->get<MeshRenderer>());
    section._materialNumbers.push_back(0);
    copy.add<ColorPickerTester>().colorSections.push_back(std::move(section));
}

// The showroom copies of the cars, display only, each raised to rest on its wheels.
SceneObject& carTemplate(Scene& scene, int index) {
    SceneObject& t = scene.create("Vehical" + std::to_string(index));
    // The index is captured by value because the function runs on a later copy, after the loop
    // that made the templates has ended.
    t.add<Prefab>([index](SceneObject& copy) {
        SceneObject& model = copy.addChild("Model");
        model.transform().localPosition = {0.0f, CarModels::rideHeight(index) + 0.06f, 0.0f};
        CarModels::build(model, index, CarModels::Use::Showroom);
        paintable(copy);
    });
    // The template itself stays inactive; only its copies receive a model.
    t.setActive(false);
    return t;
}

} // namespace

void ShowroomWorld::build(Garage& g) {
    environment(g.scene);
    floor(g.scene);
    CameraMove& move = camera(g.scene);
    SceneObject& mover = g.scene.create("CarParentMover");
    SceneObject& parent = mover.addChild("CarParent");
    SceneObject& point = g.scene.create("CarPoint");
    // Nine units to the side puts this point well off the turntable, whose radius is 3.2.
    point.transform().localPosition = {-9.0f, 0.0f, 0.0f};
    g.menu.CarParentMover = &mover;
    g.menu.CarParent = &parent;
    g.menu.CarPoint = &point;
    g.menu.speed = 12.0f;
    g.menu.carCamera = &move.object();
    // Until the garage hands it a showroom car the camera turns the empty stand.
    move.target = &parent;
    // Entry i must be car i: the upgrade panels and colour pickers are appended to their lists in
    // the same car order.
    for (int i = 0; i < offeredCars; ++i)
        g.menu.vehicalList.push_back(&carTemplate(g.scene, i));
}

void ShowroomWorld::audio(Garage& g, Runtime& runtime) {
    const ClipLibrary* clips = runtime.service<ClipLibrary>();
    SceneObject& musicObject = g.scene.create("GarageMusic");
    AudioSource& music = musicObject.add<AudioSource>();
    music.loop = true;
    music.playOnEnable = true;
    SceneObject& soundObject = g.scene.create("ClickSound");
    AudioSource& click = soundObject.add<AudioSource>();
    click.ignoresPause = true;
    // Without a clip library both sources stay without a clip, but the objects still exist, so the
    // controller's two fields are set either way.
    if (clips) {
        music.clip = clips->clip("music0");
        click.clip = clips->clip("click");
    }
    g.menu.music = &musicObject;
    g.menu.sound = &soundObject;
}

} // namespace rr
