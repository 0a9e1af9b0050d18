/*
 * Feeds short scripts to the parser and driver over a screen with one colour picker and a
 * play-games service whose records live in memory. Tests change the service directly, run a script
 * on the same runtime, then read the exit code, the driver's text, the service's state or the
 * colours the picker reported. The exit code is 0 when no check failed and 1 otherwise. The last
 * test runs without the service.
 */
#include "app/HeadlessFrontEnd.h"
#include "app/ScriptDriver.h"
#include "app/ScriptParser.h"
#include "platform/runtime/Runtime.h"
#include "platform/social/LocalPlayGames.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/ColorPicker.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace rr {
namespace {

// A screen with a colour picker that records what it is told, over a local play-games service.
struct ServicesDriverFixture : ::testing::Test {
    // Comes first because frontEnd and games are built from it; members are destroyed in reverse,
    // so it outlives both.
    Runtime rt;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::inMemory();
    HeadlessFrontEnd frontEnd{rt};
    std::ostringstream out;
    // Optional so that the constructor body can fill the catalogue before building it. The runtime
    // is given the address of the value inside, so don't emplace it again.
    std::optional<LocalPlayGames> games;
    std::vector<UiColor> told;

    ServicesDriverFixture() {
        PlayGamesCatalogue catalogue;
        catalogue.leaderboard = {"board", "Total score"};
        catalogue.achievements = {{"a1", "One"}, {"a2", "Two"}};
        games.emplace(rt, catalogue, PlayGamesRecords::inMemory(), false);
        rt.provide<LocalPlayGames>(&*games);
        rt.catalogue().add("Screen", [this](Scene& s) {
            ColorPicker& picker = s.create("ColorPicker3").add<ColorPicker>();
            picker.rect = {100, 100, 300, 300};
            picker.onValueChanged([this](const UiColor& c) { told.push_back(c); });
        });
        rt.startWith("Screen");
    }

    // Each call makes a new driver over the same runtime, and `out` gathers the text of all calls.
    // Line numbers start again at 1 with each script.
    int run(const std::string& script) {
        auto parsed = ScriptParser(ScriptDriver::commands()).parse(script, "s.rrs");
        EXPECT_EQ(parsed.error, "");
        ScriptDriver driver(rt, *store, frontEnd, {}, out);
        return driver.run(parsed.commands, "s.rrs");
    }
};

TEST_F(ServicesDriverFixture, SigninDecidesTheNextAnswer) {
    games->activate();
    // The scripted answer serves one attempt: the first authenticate fails, the second succeeds.
    EXPECT_EQ(run("signin fail\n"), 0);
    games->authenticate({});
    run("frames 2\n");
    EXPECT_FALSE(games->authenticated());
    games->authenticate({});
    run("frames 2\n");
    EXPECT_TRUE(games->authenticated());
}

TEST_F(ServicesDriverFixture, AchievementAndLeaderboardChecksReadTheService) {
    games->store().setSignedIn(true);
    // "a2" is second in the catalogue, so scripts call it achievement 2: numbers count from 1.
    games->reportProgress("a2", 100.0, {});
    games->reportScore(4200, "board", {});
    EXPECT_EQ(run("expect-achievement 2\n"
                  "expect-leaderboard 4200\n"),
              0);
    // Three failed checks still return 1, not 3.
    EXPECT_EQ(run("expect-achievement 1\n"
                  "expect-achievement 3\n"
                  "expect-leaderboard 4100\n"),
              1);
    const std::string said = out.str();
    EXPECT_NE(said.find("s.rrs:1: expected achievement 1 unlocked, found it locked"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("s.rrs:2: expected an achievement number from 1 to 2, found 3"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("s.rrs:3: expected best score 4100, found best score 4200"),
              std::string::npos)
        << said;
}

TEST_F(ServicesDriverFixture, PickSetsThePickerAsADragWould) {
    EXPECT_EQ(run("pick ColorPicker3 FF8000\n"), 0);
    ASSERT_EQ(told.size(), 1u);
    // FF8000 splits into FF, 80 and 00: 255/255, 128/255 and 0.
    EXPECT_FLOAT_EQ(told[0].r, 1.0f);
    EXPECT_FLOAT_EQ(told[0].g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(told[0].b, 0.0f);
    // Four digits and an unknown object both fail, and the picker hears nothing new.
    EXPECT_EQ(run("pick ColorPicker3 FF80\n"
                  "pick ColorPicker9 FF8000\n"),
              1);
    EXPECT_EQ(told.size(), 1u);
}

TEST(ServicesDriverAlone, WithoutTheServiceTheChecksFail) {
    Runtime rt;
    auto store = KeyValueStore::inMemory();
    HeadlessFrontEnd frontEnd{rt};
    std::ostringstream out;
    rt.catalogue().add("Screen", [](Scene&) {});
    rt.startWith("Screen");
    auto parsed =
        ScriptParser(ScriptDriver::commands()).parse("signin ok\nexpect-leaderboard 1\n", "s.rrs");
    ScriptDriver driver(rt, *store, frontEnd, {}, out);
    EXPECT_EQ(driver.run(parsed.commands, "s.rrs"), 1);
    // Without the service, signin counts as a failed check too.
    EXPECT_NE(out.str().find("0 passed, 2 failed"), std::string::npos) << out.str();
}

} // namespace
} // namespace rr
