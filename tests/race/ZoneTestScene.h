#pragma once

#include "platform/app/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/Trigger.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControls.h"
#include "race/Booster.h"
#include "race/GamePlayController.h"
#include "race/StuntEnabler.h"
#include "race/playercontroller.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace rr::test {

// Keeps the progress store alive until the runtime and every script in it are gone.
struct ZoneStore {
    std::unique_ptr<KeyValueStore> kv = KeyValueStore::inMemory();
};

// A race scene cut down to what the car's zones and the nitro button touch: a flat ground, a
// race controller on "GameController" that creates car 0 from its template at "SpawnPoint",
// the nitro button "NOS" with its tank images, "NosPartical", the on-screen controls, the
// follow camera, the finish camera and its place, and a stunt marker script. Zones are trigger
// boxes 4 m wide and tall added by the test; the car is teleported into and out of them.
// Named "FreeMode", the scene has no race controller and places the car itself.
struct ZoneScene : ZoneStore {
    static constexpr float frameSeconds = 1.0f / 60.0f;

    // Stored upgrades of car 0 as the race reads them: values its upgrade steps can give, since
    // the race holds the stored tuning to those.
    static constexpr int storedSpeed = 120;
    static constexpr int storedAccel = 25000;
    static constexpr int storedNitro = 195;

    Runtime rt;
    GamePlayController* race = nullptr;
    SceneObject* nos = nullptr;
    Booster* booster = nullptr;
    Image* fillNos = nullptr;
    Image* fillBg = nullptr;
    SceneObject* flame = nullptr;
    VehicleControls* controls = nullptr;
    FollowCamera* camera = nullptr;
    SceneObject* finishCamera = nullptr;
    SceneObject* finishCameraPos = nullptr;
    SceneObject* failPanel = nullptr;
    StuntEnabler* stunts = nullptr;
    std::vector<Image*> tutorial;
    SceneObject* car = nullptr;

    explicit ZoneScene(const std::string& sceneName = "LevelsScene", float sound = 1.0f) {
        rt.provide<KeyValueStore>(kv.get());
        kv->setFloat("Sound", sound);
        kv->setInt("vehical", 0);
        kv->setInt("speed0", storedSpeed);
        kv->setInt("accel0", storedAccel);
        kv->setFloat("steering0", 35.0f);
        kv->setInt("Nitro0", storedNitro);
        kv->setInt("TutStates", 17);
        PhysicsWorld::of(rt);
        rt.catalogue().add(
            sceneName, [this, sceneName](Scene& scene) { build(scene, sceneName == "FreeMode"); });
        rt.startWith(sceneName);
        car = &playercontroller::instance(rt)->object();
        frame();
    }

    static void carRecipe(SceneObject& c) {
        c.add<BoxCollider>(glm::vec3(1.8f, 0.7f, 4.2f));
        c.add<RigidBody>(1000.0f).setCenterOfMass({0.0f, -0.35f, 0.0f});
        c.add<VehicleController>(VehicleSetup::standard());
        c.add<playercontroller>();
    }

    void build(Scene& scene, bool freeMode) {
        SceneObject& ground = scene.create("Ground");
        ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
        ground.add<BoxCollider>(glm::vec3(2000.0f, 1.0f, 2000.0f));
        scene.create("SpawnPoint").transform().localPosition = {0.0f, 0.7f, 0.0f};

        SceneObject& pad = scene.create("Controls");
        controls = &pad.add<VehicleControls>();
        SceneObject& button = scene.create("NOS");
        nos = &button;
        button.add<Button>();
        booster = &button.add<Booster>();
        booster->racer = &pad;
        booster->freeDrive = freeMode;
        fillNos = &scene.create("NosFill").add<Image>();
        fillBg = &scene.create("NosBg").add<Image>();
        fillBg->object().setActive(false);
        booster->fillNos = fillNos;
        booster->fillBg = fillBg;
        flame = &scene.create("NosPartical");
        camera = &scene.create("RaceCamera").add<FollowCamera>();
        finishCameraPos = &scene.create("FinishPlace");
        finishCameraPos->setTag("FinishCameraPos");
        finishCameraPos->transform().localPosition = {5.0f, 3.0f, 300.0f};
        finishCamera = &scene.create("FinishCamera");
        finishCamera->setActive(false);
        stunts = &scene.create("Stunts").add<StuntEnabler>();

        if (freeMode) {
            SceneObject& placed = scene.create("Car0");
            placed.setTag(VehicleController::playerTag);
            placed.transform().localPosition = {0.0f, 0.7f, 0.0f};
            carRecipe(placed);
            placed.get<playercontroller>()->freeDrive = true;
            return;
        }
        SceneObject& carTemplate = scene.create("Car0");
        carTemplate.setTag(VehicleController::playerTag);
        carTemplate.add<Prefab>(&ZoneScene::carRecipe);
        carTemplate.setActive(false);
        failPanel = &scene.create("FailPanel");
        failPanel->setActive(false);
        for (int i = 0; i < 4; ++i) {
            tutorial.push_back(&scene.create("Tut" + std::to_string(i)).add<Image>());
            tutorial.back()->object().setActive(false);
        }
        SceneObject& controller = scene.create("GameController");
        race = &controller.add<GamePlayController>();
        race->career = &CareerMode::first(); // as the builder of "LevelsScene" hands it
        race->vehicals = {&carTemplate};
        race->failPanel = failPanel;
        race->FinishCamera = finishCamera;
        for (std::size_t i = 0; i < 4; ++i)
            race->tutStates[i] = tutorial[i];
    }

    playercontroller& player() { return *car->get<playercontroller>(); }
    VehicleController& drive() { return *car->get<VehicleController>(); }

    // A trigger box standing on the ground at (x, z).
    SceneObject& zone(const std::string& name, const std::string& tag, float x, float z = 0.0f) {
        SceneObject& o = rt.activeScene().create(name);
        o.setTag(tag);
        o.transform().localPosition = {x, 2.0f, z};
        o.add<BoxCollider>(glm::vec3(4.0f));
        o.add<Trigger>();
        return o;
    }

    // Puts the car at rest on the ground at (x, z) and runs the frames in which the triggers
    // there see it.
    void carTo(float x, float z = 0.0f) {
        car->get<RigidBody>()->teleport({x, 0.7f, z}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        frames(2);
    }
    void carInto(const SceneObject& zoneObject) {
        const glm::vec3 at = zoneObject.transform().position();
        carTo(at.x, at.z);
    }

    void frame() { rt.frame(frameSeconds); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Runs frames for that much unscaled time.
    void run(float seconds) { frames(static_cast<int>(seconds / frameSeconds + 0.5f)); }
    float timeScale() const { return rt.clock().timeScale(); }
};

// Collects the log lines written while it lives.
struct LogCapture {
    std::vector<std::string> lines;
    LogLevel before = Log::level();
    LogCapture() {
        Log::setLevel(LogLevel::Debug);
        Log::setSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() {
        Log::setSink({});
        Log::setLevel(before);
    }
    int countContaining(const std::string& text) const {
        int n = 0;
        for (const std::string& line : lines)
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
};

} // namespace rr::test
