/*
 * Builds a small race screen by hand and checks when the sweep reports that a player is asked for
 * a button that cannot be pressed. The sweep looks at the runtime once per look and keeps its own
 * count between looks, so a fault is told only after it has lasted the grace frames, and then
 * once. The last test runs the same screen through the script driver, where a fault fails the
 * script line during which it showed.
 */
#include "app/ReachabilitySweep.h"
#include "app/HeadlessFrontEnd.h"
#include "app/ScriptDriver.h"
#include "app/ScriptParser.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace rr {
namespace {

// A race screen at its tutorial's claim step: the results panel with "Claim", and a coach mark
// over everything that points at it.
struct ClaimStep {
    // The order of these members matters: each one is built from those above it, and children
    // added later are drawn over earlier ones. The coach mark comes last and so lies over the
    // results panel.
    Runtime rt;
    SceneObject& canvas = rt.activeScene().create("Canvas");
    Image& results = panel(canvas, "CompletePanel", {0, 0, 1280, 720});
    Button& claim = button(results.object(), "Claim", {420, 480, 200, 70});
    Button& next = button(results.object(), "Next", {820, 470, 200, 70});
    Image& coach = panel(canvas, "RaceTutorial2", {0, 0, 1280, 720});
    ReachabilitySweep sweep;

    // The spotlight is what makes the coach mark ask for Claim, and it also lets a finger through
    // its shade there.
    ClaimStep() { coach.spotlight = Ref<Widget>(&claim); }

    static Image& panel(SceneObject& parent, const std::string& name, UiRect rect) {
        Image& image = parent.addChild(name).add<Image>();
        image.rect = rect;
        return image;
    }
    static Button& button(SceneObject& parent, const std::string& name, UiRect rect) {
        Button& b = parent.addChild(name).add<Button>();
        b.rect = rect;
        return b;
    }
    // What the sweep counts over `frames` frames.
    std::vector<std::string> watch(int frames) {
        // Gathers the faults of all the looks, so a fault told on two frames would appear twice.
        // No game frame runs here; time for the sweep is the number of looks.
        std::vector<std::string> all;
        for (int i = 0; i < frames; ++i)
            for (std::string& fault : sweep.look(rt))
                all.push_back(std::move(fault));
        return all;
    }
};

TEST(ReachabilitySweep, AStepAPlayerCanTakeIsNoFault) {
    ClaimStep screen;
    EXPECT_TRUE(screen.watch(60).empty()) << "the coach mark lets the finger through to Claim";
    // Without the coach mark the results panel is on top, and its own buttons become the ones
    // asked for.
    screen.coach.object().setActive(false);
    EXPECT_TRUE(screen.watch(60).empty()) << "the results panel alone asks for Claim and Next";
}

TEST(ReachabilitySweep, APanelOverThePointedButtonIsNamedOnceItLasts) {
    ClaimStep screen;
    // The banner spans 300 to 800 across and 450 to 570 down, which takes in Claim's middle at
    // 520, 515 but not Next's at 920, 505.
    ClaimStep::panel(screen.canvas, "Banner", {300, 450, 500, 120});
    EXPECT_TRUE(screen.watch(ReachabilitySweep::graceFrames - 1).empty())
        << "no player reacts faster than that";
    // The sweep lives in the screen and remembers the looks before this one, so a single further
    // look completes the grace period.
    const std::vector<std::string> faults = screen.watch(1);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "\"Claim\" (asked by \"RaceTutorial2\") is covered by \"Banner\"");
    EXPECT_TRUE(screen.watch(120).empty()) << "a fault is told once while it lasts";
}

TEST(ReachabilitySweep, AModalsButtonsAreAskedOfThePlayer) {
    ClaimStep screen;
    screen.coach.object().setActive(false);
    // A strip drawn over the panel's "Next" (its middle at 920, 505).
    ClaimStep::panel(screen.canvas, "Ribbon", {0, 490, 1280, 30});
    // The ribbon runs from 490 to 520 down, so it crosses both middles, at 515 and 505, though it
    // leaves parts of both buttons showing.
    const std::vector<std::string> faults = screen.watch(ReachabilitySweep::graceFrames);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "\"Claim\" (asked by \"CompletePanel\") is covered by \"Ribbon\"");
    EXPECT_EQ(faults[1], "\"Next\" (asked by \"CompletePanel\") is covered by \"Ribbon\"");
    // A button the panel holds but that does not react is not asked for.
    screen.claim.interactable = false;
    // With Next hidden and Claim not reacting, the ribbon still lies there but nothing under it is
    // asked for.
    screen.next.object().setActive(false);
    EXPECT_TRUE(screen.watch(ReachabilitySweep::graceFrames).empty());
}

TEST(ReachabilitySweep, AWholeScreenLayerInTheWayIsAFaultUnlessItIsACurtainOrOnTop) {
    struct Case {
        const char* what;
        // Whether the layer has a Resume button, an answer of its own that a player could give.
        bool layerHoldsAButton;
        // Whether the layer is moved under the results panel, and so beneath the coach mark's
        // shade.
        bool layersButtonCovered;
        bool fault;
    };
    const Case cases[] = {
        {"a curtain (a loading screen) goes by itself", false, false, false},
        {"a modal above asks for its own answer first", true, false, false},
        {"a modal under the coach mark's shade: nothing can be pressed", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClaimStep screen;
        // Added last to the canvas, so it starts out on top of the coach mark.
        SceneObject& layer =
            ClaimStep::panel(screen.canvas, "PausPanel", {0, 0, 1280, 720}).object();
        if (c.layerHoldsAButton)
            ClaimStep::button(layer, "Resume", {540, 300, 200, 70});
        // Drawn last, over the claim's coach mark; or drawn under it, whose shade then covers
        // the pause panel's button while the pause panel covers the claim.
        if (c.layersButtonCovered)
            layer.setParent(&screen.results.object());
        // In the third case the layer becomes the results panel's last child: over Claim, but
        // under the coach mark. The spotlight opens the shade at Claim only, so Resume at 640, 335
        // stays shaded and Claim stays hidden.
        const std::vector<std::string> faults = screen.watch(ReachabilitySweep::graceFrames);
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults[0]);
            continue;
        }
        // The coach mark on top waits for Claim, which the pause panel under it hides.
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0], "\"Claim\" (asked by \"RaceTutorial2\") is covered by \"PausPanel\"");
    }
}

TEST(ReachabilitySweep, ACoachMarkPointingAtAHiddenControlIsADeadEnd) {
    ClaimStep screen;
    // The spotlight still points at Claim after it is hidden, so the player is asked for something
    // that is not on screen.
    screen.claim.object().setActive(false);
    const std::vector<std::string> faults = screen.watch(ReachabilitySweep::graceFrames);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "\"Claim\" (asked by \"RaceTutorial2\") is not shown");
}

TEST(ReachabilitySweep, NothingIsAskedWhileAnAdIsOpen) {
    ClaimStep screen;
    ClaimStep::panel(screen.canvas, "Banner", {300, 450, 500, 120});
    screen.rt.suspend(&screen);
    // The same banner is told after one grace period in the test above; twice that long shows the
    // suspended game is not merely late.
    EXPECT_TRUE(screen.watch(ReachabilitySweep::graceFrames * 2).empty());
}

// Switched on from outside, the sweep fails a script at the line whose frames showed the fault.
TEST(ReachabilitySweep, AScriptFailsWhereAPanelCoversThePointedButton) {
    struct Case {
        const char* sweep;
        int exitCode;
    };
    for (const Case& c : {Case{"1", 1}, Case{"0", 0}}) {
        SCOPED_TRACE(c.sweep);
        ClaimStep screen;
        Image& banner = ClaimStep::panel(screen.canvas, "Banner", {300, 450, 500, 120});
        // Hidden at first, so the opening wait finds no fault; the press on Claim brings the
        // banner up and the second wait gives the fault time to last.
        banner.object().setActive(false);
        screen.claim.onClick([&banner] { banner.object().setActive(true); });
        std::unique_ptr<KeyValueStore> store = KeyValueStore::inMemory();
        HeadlessFrontEnd frontEnd{screen.rt};
        std::ostringstream out;
        ::setenv("RR_REACHABILITY_SWEEP", c.sweep, 1);
        // The driver reads the switch while it is being built, so the variable can be cleared at
        // once and does not leak into other tests.
        ScriptDriver driver(screen.rt, *store, frontEnd, {}, out);
        ::unsetenv("RR_REACHABILITY_SWEEP");
        const auto parsed = ScriptParser(ScriptDriver::commands())
                                .parse("wait 1\npress Claim\nwait 1\n", "claim.rrs");
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(driver.run(parsed.commands, "claim.rrs"), c.exitCode) << out.str();
        if (c.exitCode == 1) {
            EXPECT_EQ(out.str().rfind("claim.rrs:3: unreachable: \"Claim\" (asked by "
                                      "\"RaceTutorial2\") is covered by \"Banner\"\n",
                                      0),
                      0u)
                << out.str();
        }
    }
}

} // namespace
} // namespace rr
