/*
 * Drives a small race screen with script lines and checks that keys, pads and fingers reach the
 * car, the buttons and the slider as a player's would. The fixture builds the scene once; each run
 * parses a script and plays it with a new driver on the same runtime. Held inputs therefore last
 * from one run to the next, and a test can look at the car or the controls in between. The exit
 * code and the printed lines show which commands failed.
 */
#include "app/HeadlessFrontEnd.h"
#include "app/ScriptDriver.h"
#include "app/ScriptParser.h"
#include "platform/input/InputDevices.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Script.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace rr {
namespace {

using Pad = VehicleControls::Pad;

// Drops its button in from above the screen, 100 units a frame, as a results panel drops in.
struct DropIn : Script {
    // The step is per frame, not per second, so the frames needed to land can be counted.
    void onFrame() override {
        Button* b = object().get<Button>();
        b->rect.y = std::min(b->rect.y + 100.0f, 300.0f);
    }
};

// A race screen as the player has it: the car on a flat road, the on-screen pedals, arrows,
// nitro and pause, a results panel that can cover them with its own way back, and the
// settings' volume slider.
struct PlayedScreen : ::testing::Test {
    // Declared before the front end, which takes it in its initialiser.
    Runtime rt;
    InputDevices devices;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::inMemory();
    HeadlessFrontEnd frontEnd{rt};
    std::ostringstream out;
    // These pointers stay null until the scene is built, and they point into objects that the
    // runtime owns.
    VehicleController* car = nullptr;
    VehicleControls* controls = nullptr;
    Button* nitro = nullptr;
    SceneObject* panel = nullptr;
    Slider* volume = nullptr;
    int pauses = 0;
    int panelBacks = 0;
    std::vector<FocusPause::Reason> stepsAway;

    // Starting the scene runs the build, which sets the car. The focus listener needs the car, so
    // it has to come last.
    PlayedScreen() {
        devices.provideTo(rt);
        rt.catalogue().add("Race", [this](Scene& s) { build(s); });
        rt.startWith("Race");
        devices.focusPause.listen(*car, [this](FocusPause::Reason r) { stepsAway.push_back(r); });
    }

    Button& button(SceneObject& parent, const char* name, UiRect rect) {
        Button& b = parent.addChild(name).add<Button>();
        b.rect = rect;
        return b;
    }

    void build(Scene& s) {
        SceneObject& road = s.create("Road");
        // The road is 1 high and centred at -0.5, so its surface lies at height 0. The car's box,
        // 0.7 high and centred at 0.7, starts with 0.35 of clearance.
        road.transform().localPosition = {0.0f, -0.5f, 0.0f};
        road.add<BoxCollider>(glm::vec3(400.0f, 1.0f, 400.0f));
        SceneObject& body = s.create("Car");
        body.setTag("Player");
        body.transform().localPosition = {0.0f, 0.7f, 0.0f};
        body.add<BoxCollider>(glm::vec3(1.8f, 0.7f, 4.2f));
        body.add<RigidBody>(1000.0f).setCenterOfMass({0.0f, -0.35f, 0.0f});
        car = &body.add<VehicleController>();

        SceneObject& canvas = s.create("DrivingControls");
        controls = &canvas.add<VehicleControls>();
        controls->bind(button(canvas, "SteerLeft", {40, 400, 100, 100}), Pad::Left);
        controls->bind(button(canvas, "SteerRight", {160, 400, 100, 100}), Pad::Right);
        controls->bind(button(canvas, "Throttle", {1100, 600, 120, 100}), Pad::Throttle);
        controls->bind(button(canvas, "Brake", {40, 600, 120, 100}), Pad::Brake);
        nitro = &button(canvas, "NOS", {1100, 450, 120, 120});
        // Nitro is not a bound pad like the other four; its pointer events call the boost
        // directly, which is why the tests ask the button itself whether it is held.
        nitro->onPointerDown([this] { controls->boostDown(); });
        nitro->onPointerUp([this] { controls->boostUp(); });
        Button& pause = button(canvas, "Paus", {1180, 20, 80, 80});
        // Marks the button as a way back, which Escape and the pad's start press when it can be
        // reached.
        pause.back = true;
        pause.onClick([this] { ++pauses; });
        // The object's name is what a slide line looks for, and the handler stores the value under
        // the same word, so one script can set it and then check it.
        volume = &s.create("Music").add<Slider>();
        volume->rect = {400, 60, 300, 40};
        volume->onValueChanged([this](float v) { store->setFloat("Music", v); });

        // Created after the other controls and as large as the screen, so it covers them all once
        // it is switched on. It starts switched off.
        panel = &s.create("CompletePanel");
        panel->add<Image>().rect = {0, 0, 1280, 720};
        Button& home = button(*panel, "Home", {540, 400, 200, 80});
        home.back = true;
        home.onClick([this] { ++panelBacks; });
        panel->setActive(false);
    }

    int run(const std::string& script) {
        // Cleared so that the text compared after a run belongs to that run alone.
        out.str("");
        auto parsed = ScriptParser(ScriptDriver::commands()).parse(script, "s.rrs");
        EXPECT_EQ(parsed.error, "");
        ScriptDriver driver(rt, *store, frontEnd, {}, out);
        return driver.run(parsed.commands, "s.rrs");
    }
};

TEST_F(PlayedScreen, AKeyDrivesTheCarThroughTheOnScreenPedal) {
    EXPECT_EQ(run("key Up down\nwait 2\n"), 0) << out.str();
    EXPECT_TRUE(controls->held(Pad::Throttle));
    EXPECT_GT(car->speed(), 10.0f);
    // Up is still down from the run before; this releases it, and Space takes over on nitro.
    EXPECT_EQ(run("key Up up\nkey Space down\n"), 0);
    EXPECT_FALSE(controls->held(Pad::Throttle));
    EXPECT_TRUE(nitro->held());
    EXPECT_EQ(run("key Space up\n"), 0);
    EXPECT_FALSE(nitro->held());
}

TEST_F(PlayedScreen, APadDrivesTheCarAndItsStartIsTheWayBack) {
    EXPECT_EQ(run("pad righttrigger 1\npad leftx -1\nwait 2\n"), 0) << out.str();
    EXPECT_FLOAT_EQ(controls->read().throttle, 1.0f);
    EXPECT_EQ(controls->read().steer, -1.0f);
    EXPECT_GT(car->speed(), 10.0f);
    EXPECT_EQ(run("pad righttrigger 0\npad leftx 0\npad a down\n"), 0);
    EXPECT_EQ(controls->read().throttle, 0.0f);
    EXPECT_TRUE(nitro->held());
    EXPECT_EQ(run("pad a up\npad start down\npad start up\n"), 0);
    EXPECT_FALSE(nitro->held());
    EXPECT_EQ(pauses, 1);
}

TEST_F(PlayedScreen, HeldPedalAndATappedNitroAreTwoFingers) {
    bool throttleWithNitro = false;
    // Notes the throttle at the moment nitro goes down, because by the end of the script both have
    // been let go.
    nitro->onPointerDown([&] { throttleWithNitro = controls->held(Pad::Throttle); });
    // The fifth line releases a pedal that is already up, and that failure alone makes the exit
    // code 1.
    EXPECT_EQ(run("hold Throttle\nhold NOS\nrelease NOS\nrelease Throttle\nrelease Throttle\n"), 1);
    EXPECT_TRUE(throttleWithNitro);
    EXPECT_FALSE(nitro->held());
    EXPECT_FALSE(controls->held(Pad::Throttle));
    EXPECT_EQ(out.str(), "s.rrs:5: release \"Throttle\": not held (hold it first)\n"
                         "4 passed, 1 failed\n");
}

TEST_F(PlayedScreen, ACoveredButtonIsNotPressedAndTheLineSaysWhatIsInTheWay) {
    panel->setActive(true);
    // A failed line does not stop the script: all three covered commands are reported. The key and
    // wait lines add to neither count, hence 0 passed and 3 failed out of five lines.
    EXPECT_EQ(run("press Paus\nhold Throttle\nslide Music 0.5\nkey Up down\nwait 0.5\n"), 1);
    EXPECT_EQ(out.str(), "s.rrs:1: press \"Paus\": covered by \"CompletePanel\"\n"
                         "s.rrs:2: hold \"Throttle\": covered by \"CompletePanel\"\n"
                         "s.rrs:3: slide \"Music\": covered by \"CompletePanel\"\n"
                         "0 passed, 3 failed\n");
    EXPECT_EQ(pauses, 0);
    EXPECT_FALSE(controls->held(Pad::Throttle)) << "the key reaches no covered pedal either";
    // The slider's handler is what writes this key, so its absence shows the slider never moved.
    EXPECT_FALSE(store->hasKey("Music"));
}

TEST_F(PlayedScreen, APressWaitsForAButtonDroppingInAndThenTapsIt) {
    int claims = 0;
    rt.beginBuild();
    SceneObject& claim = rt.activeScene().create("Claim");
    Button& b = claim.add<Button>();
    // From -800, at 100 a frame, the top edge reaches 0 after 8 frames, which puts the middle at
    // 40 and on screen; one frame earlier it is at -60. Landing at 300 takes 11 frames.
    b.rect = {500, -800, 200, 80};
    b.onClick([&] { ++claims; });
    claim.add<DropIn>();
    rt.endBuild();
    const auto before = rt.clock().frameCount();
    EXPECT_EQ(run("press Claim\n"), 0) << out.str();
    EXPECT_EQ(claims, 1);
    // Off screen until its middle passes the top edge, then the tap's own frame.
    EXPECT_LT(rt.clock().frameCount() - before, 12u);
}

TEST_F(PlayedScreen, EscPressesOnlyTheWayBackAPlayerCouldPress) {
    EXPECT_EQ(run("key Escape tap\n"), 0);
    EXPECT_EQ(pauses, 1);
    panel->setActive(true);
    EXPECT_EQ(run("key Escape tap\n"), 0);
    EXPECT_EQ(pauses, 1) << "the pause button under the panel stays unpressed";
    EXPECT_EQ(panelBacks, 1);
    // The panel still covers the pause button but no longer offers its own way back, so Escape has
    // nothing it may press.
    panel->findChild("Home")->setActive(false);
    EXPECT_EQ(run("key Escape tap\n"), 0);
    EXPECT_EQ(pauses, 1) << "no way back showing: nothing";
    EXPECT_EQ(panelBacks, 1);
}

TEST_F(PlayedScreen, LosingFocusLetsGoOfEveryKeyAndTellsTheGame) {
    // One input is a key and the other a finger; losing focus has to let go of both.
    EXPECT_EQ(run("key Up down\nhold NOS\nfocus lost\n"), 0);
    EXPECT_FALSE(controls->held(Pad::Throttle));
    EXPECT_FALSE(nitro->held());
    EXPECT_EQ(stepsAway, std::vector<FocusPause::Reason>{FocusPause::Reason::FocusLost});
    // The key has to be pressed again after focus returns, and then it drives as before.
    EXPECT_EQ(run("focus gained\nkey Up down\n"), 0);
    EXPECT_TRUE(controls->held(Pad::Throttle));
}

TEST_F(PlayedScreen, ASlideSetsExactlyTheValueWritten) {
    // Several of these fall between whole units of the 300 wide slider: 0.12345 of it is 37.035,
    // and a finger rounded to 37 would give about 0.12333.
    for (const char* value : {"0", "1", "0.25", "0.7", "0.33333", "0.12345", "0.99999"}) {
        EXPECT_EQ(run(std::string("slide Music ") + value + "\nexpect-float Music " + value + "\n"),
                  0)
            << value << ": " << out.str();
    }
    // On a range of 60 that starts at -40, the value -12.5 lies 27.5 along, so the driver has to
    // allow for the slider's own limits.
    volume->minValue = -40.0f;
    volume->maxValue = 20.0f;
    EXPECT_EQ(run("slide Music -12.5\nexpect-float Music -12.5\n"), 0) << out.str();
    // A value beyond the range is no failure: 99 ends at the maximum of 20 and the script still
    // passes.
    EXPECT_EQ(run("slide Music 99\nexpect-float Music 20\n"), 0) << "past the end: the end";
}

} // namespace
} // namespace rr
