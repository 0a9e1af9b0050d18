/*
 * Runs scripts through the parser and driver against a small screen, with a store in memory and a
 * fixed answer in place of real ads. Widgets write what happens to them into the store, so a
 * script's own checks and the test can both see it. The tests pin down three things: the exact
 * report text, which commands count as passed or failed, and how many frames each command runs. A
 * failed check lets the script go on, while a wait that times out ends it.
 */
#include "app/ScriptDriver.h"
#include "app/HeadlessFrontEnd.h"
#include "app/ScriptParser.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace rr {
namespace {

// A small screen: a coin button that pays into the store, a label that shows the frame count,
// twin buttons, a hidden one, a slider and a text field.
struct DriverFixture : ::testing::Test {
    // Declared before frontEnd, which is built from it, so that it is also destroyed after it.
    Runtime rt;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::inMemory();
    HeadlessFrontEnd frontEnd{rt};
    std::ostringstream out;
    // The ad request that the next expect-ad will see; empty means none was made.
    std::optional<int> lastRequest;
    // Each ads command the driver passed on, as "name answer", including those refused.
    std::vector<std::string> answers;
    // Stays -1 until Coin is clicked, so a press that never lands can't match a real frame number.
    int frameOfClick = -1;

    DriverFixture() {
        // Runs when the scene is built, and its callbacks keep `this`, so they write straight into
        // the fixture.
        rt.catalogue().add("Screen", [this](Scene& s) {
            Button& coin = s.create("Coin").add<Button>();
            coin.rect = {100, 100, 200, 80};
            coin.onClick([this] {
                store->setInt("earn", store->getInt("earn") + 100);
                frameOfClick = static_cast<int>(rt.clock().frameCount());
            });
            // Two reachable buttons share this name so that a press by name is ambiguous.
            s.create("Twin").add<Button>().rect = {400, 100, 200, 80};
            s.create("Twin").add<Button>().rect = {700, 100, 200, 80};
            SceneObject& hidden = s.create("Hidden");
            hidden.add<Button>().rect = {1000, 100, 200, 80};
            hidden.setActive(false);
            Slider& volume = s.create("Volume").add<Slider>();
            volume.rect = {100, 300, 400, 40};
            volume.onValueChanged([this](float v) { store->setFloat("Music", v); });
            TextField& hex = s.create("Hex").add<TextField>();
            hex.rect = {100, 400, 300, 60};
            hex.onEndEdit([this](const std::string& t) { store->setText("CarColor0", t); });
            s.create("Title").add<Label>().text = "0 : 00";
        });
        rt.catalogue().add("Other", [](Scene&) {});
        rt.startWith("Screen");
    }

    // Each call parses the script and makes a new driver, while the runtime, store and `out` carry
    // over. A parse error is reported as a test failure without ending the call.
    int run(const std::string& script) {
        auto parsed = ScriptParser(ScriptDriver::commands()).parse(script, "s.rrs");
        EXPECT_EQ(parsed.error, "");
        ScriptAdControls ads;
        ads.setAnswer = [this](const std::string& n, const std::string& a) {
            answers.push_back(n + " " + a);
            // False means no simulated network has that name; the driver turns it into a failed
            // check.
            return n != "audience";
        };
        // The exchange hands over the request and empties the field, so one request can't satisfy
        // two checks.
        ads.takeLastRequest = [this] { return std::exchange(lastRequest, std::nullopt); };
        ScriptDriver driver(rt, *store, frontEnd, ads, out);
        return driver.run(parsed.commands, "s.rrs");
    }
};

TEST_F(DriverFixture, APressLandsAtTheStartOfTheNextFrameAndRunsExactlyThatFrame) {
    rt.frame(1.0f / 60.0f);
    const auto before = rt.clock().frameCount();
    EXPECT_EQ(run("press Coin\nexpect-int earn 100\n"), 0);
    // The press runs one frame and the check runs none. The click must see that new frame's
    // number, so it happens inside the frame and not before it.
    EXPECT_EQ(rt.clock().frameCount(), before + 1);
    EXPECT_EQ(frameOfClick, static_cast<int>(before + 1));
    // A press that lands counts as a passed check, just like an expect.
    EXPECT_EQ(out.str(), "2 passed, 0 failed\n");
}

TEST_F(DriverFixture, FailedChecksSayWhatWasExpectedAndGoOn) {
    const int code = run("press Twin\n"
                         "press Hidden\n"
                         "expect-int earn 5\n"
                         "expect-label Title 0 : 00\n"
                         "expect-label Title 1 : 00\n"
                         "expect-inactive Hidden\n"
                         "expect-inactive Nobody\n"
                         "expect-scene Other\n"
                         "ads audience fail\n"
                         "ads admob empty\n"
                         "slide Volume 0.25\n"
                         "expect-float Music 0.25\n"
                         "type Hex ff00ff\n"
                         "expect-text CarColor0 ff00ff\n");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out.str(), "s.rrs:1: press \"Twin\": 2 buttons of that name can be reached\n"
                         "s.rrs:2: press \"Hidden\": inactive\n"
                         "s.rrs:3: expected earn = 5, found missing\n"
                         "s.rrs:5: expected label \"Title\" reading \"1 : 00\", found \"0 : 00\"\n"
                         "s.rrs:7: expected \"Nobody\" inactive, found no object of that name\n"
                         "s.rrs:8: expected scene \"Other\", found scene \"Screen\"\n"
                         "s.rrs:9: expected a simulated network \"audience\", found none\n"
                         "7 passed, 7 failed\n");
    // The refused "audience" answer did reach the handler; only its result made the check fail.
    EXPECT_EQ(answers, (std::vector<std::string>{"audience fail", "admob empty"}));
}

TEST_F(DriverFixture, AWaitThatTimesOutEndsTheScript) {
    EXPECT_EQ(run("wait-scene Other 0.5\npress Coin\n"), 1);
    EXPECT_EQ(out.str(), "s.rrs:1: expected scene \"Other\" within 0.5 s, found scene "
                         "\"Screen\"\n0 passed, 1 failed\n");
    EXPECT_EQ(store->getInt("earn"), 0);
    // Half a second at 60 frames a second is 30 frames, so the press after the timeout ran no
    // frame of its own.
    EXPECT_EQ(rt.clock().frameCount(), 30u);
}

TEST_F(DriverFixture, WaitsRunFramesOfUnscaledTime) {
    EXPECT_EQ(run("set-timescale 0\nwait 1\nframes 3\nexpect-timescale 0\n"), 0);
    // 60 frames for the second of waiting plus 3 more. Measured in scaled time, the wait would
    // never end at a time scale of 0.
    EXPECT_EQ(rt.clock().frameCount(), 63u);
    EXPECT_DOUBLE_EQ(rt.clock().time(), 0.0);
}

TEST_F(DriverFixture, PrintTimeSaysTheUnscaledGameTimeAndFramesSoFar) {
    EXPECT_EQ(run("set-timescale 0.5\nwait 2.5\nprint-time\n"), 0);
    // 2.5 s at 60 frames a second is 150 frames. Scaled time would be near 1.25 s, so the 2 shows
    // that the scale is ignored. None of the three commands counts as a check.
    EXPECT_EQ(out.str(), "time: 2 s, 150 frames\n0 passed, 0 failed\n");
}

TEST_F(DriverFixture, ARepeatBlockRunsItsCommandsThatManyTimes) {
    // 3 x (one press, and 2 x 2 frames), a block run 0 times, then one more press.
    EXPECT_EQ(run("repeat 3\n"
                  "  press Coin\n"
                  "  repeat 2\n"
                  "    frames 2\n"
                  "  end\n"
                  "  repeat 0\n"
                  "    press Coin\n"
                  "  end\n"
                  "end\n"
                  "press Coin\n"
                  "expect-int earn 400\n"),
              0);
    // 3 x 5 + 1 = 16 frames; the block repeated 0 times adds none.
    EXPECT_EQ(rt.clock().frameCount(), 3u * (1 + 4) + 1);
    // Four presses and one expect-int; frames, repeat and end are not counted.
    EXPECT_EQ(out.str(), "5 passed, 0 failed\n");
}

TEST_F(DriverFixture, AWaitThatTimesOutInsideARepeatEndsTheWholeScript) {
    EXPECT_EQ(run("repeat 5\npress Coin\nwait-scene Other 0.1\nend\npress Coin\n"), 1);
    // Only the first round's press paid: the other four rounds and the press after the block are
    // skipped.
    EXPECT_EQ(store->getInt("earn"), 100);
}

TEST_F(DriverFixture, SetFloatStoresNanInfinityAndWhatOverflowsAFloat) {
    // 1e300 fits a double but lies far beyond the largest float, about 3.4e38, so it is stored as
    // infinity with its sign kept.
    EXPECT_EQ(run("set-float Music nan\nset-float Sound -inf\nset-float ContainerPos 1e300\n"
                  "set-float _carParentPosChanger -1e300\n"),
              0);
    // NaN equals nothing, itself included, so EXPECT_EQ can't check it.
    EXPECT_TRUE(std::isnan(store->getFloat("Music")));
    EXPECT_EQ(store->getFloat("Sound"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->getFloat("ContainerPos"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->getFloat("_carParentPosChanger"), -std::numeric_limits<float>::infinity());
}

TEST_F(DriverFixture, AnOpenAdLetsOnlyItsCloseButtonBePressed) {
    // Only the address matters: suspend and resume must be given the same one.
    int holder = 0;
    rt.suspend(&holder);
    Button& close = rt.overlayLayer().create("AdClose").add<Button>();
    close.rect = {1180, 20, 80, 80};
    close.onClick([&] { rt.resume(&holder); });
    // The wait must finish although the runtime is suspended, or the script would never reach
    // AdClose. The second press on Coin then works, so earn is 100 and not 200.
    EXPECT_EQ(run("press Coin\nwait 1\npress AdClose\npress Coin\nexpect-int earn 100\n"), 1);
    EXPECT_EQ(out.str(), "s.rrs:1: expected \"Coin\" to be reachable, found ad open\n"
                         "3 passed, 1 failed\n");
}

TEST_F(DriverFixture, ExpectAdChecksTheLastRequestSinceThePreviousCheck) {
    lastRequest = 4;
    // The first check takes the request, which leaves none for the second.
    EXPECT_EQ(run("expect-ad 4\nexpect-ad none\n"), 0);
    lastRequest = 2;
    EXPECT_EQ(run("expect-ad none\n"), 1);
}

} // namespace
} // namespace rr
