/*
 * Runs the "drag" script command and checks which touches a script in the scene sees. The driver
 * feeds the pointer service, and the probe copies its touches once a frame, so each entry in its
 * list is one frame of the gesture.
 */
#include "app/HeadlessFrontEnd.h"
#include "app/ScriptDriver.h"
#include "app/ScriptParser.h"
#include "platform/input/PointerInput.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Script.h"
#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace rr {
namespace {

// What the scripts see of the fingers, frame by frame.
class TouchProbe : public Script {
  public:
    std::vector<std::vector<PointerInput::Touch>> seen;
    void onFrame() override {
        // Without the service nothing is recorded, which lets the same scene serve the test that
        // provides none.
        if (const PointerInput* p = runtime().service<PointerInput>())
            seen.push_back(p->touches());
    }
};

struct DragCommand : ::testing::Test {
    Runtime rt;
    PointerInput pointer;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::inMemory();
    HeadlessFrontEnd frontEnd{rt};
    std::ostringstream out;
    // Set when the scene is built and owned by that scene, so it is valid only after the driver
    // has run frames.
    TouchProbe* probe = nullptr;

    DragCommand() {
        rt.catalogue().add("Screen",
                           [this](Scene& s) { probe = &s.create("P").add<TouchProbe>(); });
        rt.startWith("Screen");
    }
    // Returns the driver's exit code: 0 when the script passes, 1 when a command fails.
    int run(const std::string& script) {
        auto parsed = ScriptParser(ScriptDriver::commands()).parse(script, "s.rrs");
        EXPECT_EQ(parsed.error, "");
        ScriptDriver driver(rt, *store, frontEnd, ScriptAdControls{}, out);
        return driver.run(parsed.commands, "s.rrs");
    }
};

TEST_F(DragCommand, OneFingerGoesDownMovesByDxAndLifts) {
    rt.provide<PointerInput>(&pointer);
    EXPECT_EQ(run("drag -12.5\n"), 0);
    using P = PointerInput::Phase;
    // The gesture takes one frame each for down, move and lift. The fourth frame is empty, so the
    // finger does not linger after its Ended phase.
    ASSERT_EQ(probe->seen.size(), 4u);
    ASSERT_EQ(probe->seen[0].size(), 1u);
    EXPECT_EQ(probe->seen[0][0].phase, P::Began);
    ASSERT_EQ(probe->seen[1].size(), 1u);
    EXPECT_EQ(probe->seen[1][0].phase, P::Moved);
    EXPECT_FLOAT_EQ(probe->seen[1][0].deltaPosition.x, -12.5f);
    EXPECT_FLOAT_EQ(probe->seen[1][0].deltaPosition.y, 0.0f);
    ASSERT_EQ(probe->seen[2].size(), 1u);
    EXPECT_EQ(probe->seen[2][0].phase, P::Ended);
    EXPECT_TRUE(probe->seen[3].empty());
}

TEST_F(DragCommand, FailsWithoutPointerInput) {
    // The pointer exists as a member but was never provided to the runtime, so the command must
    // fail and name its script line.
    EXPECT_EQ(run("drag 10\n"), 1);
    EXPECT_NE(out.str().find("s.rrs:1: expected the pointer input"), std::string::npos)
        << out.str();
}

} // namespace
} // namespace rr
