/*
 * Checks which keys and pad button an action answers to, first in memory, then saved to a file,
 * then steering live events. The plain test rebinds actions and compares key lists in slot order.
 * The ControlsFile tests attach bindings to a path in a temporary folder, look at what another
 * object loads from it, and capture the log. The BoundInput tests send key and pad events through
 * PlayerInput, run a frame where the back button matters, then read the driving wish or the count
 * of back presses.
 */
#include "platform/input/ControlBindings.h"
#include "platform/app/Log.h"
#include "platform/input/InputDevices.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace rr {
namespace {

namespace fs = std::filesystem;
using A = ControlAction;
using Keys = std::vector<std::string>;

TEST(ControlBindings, AKeyBoundElsewhereMovesAndTheSlotsStayInOrder) {
    ControlBindings b;
    EXPECT_EQ(b.of(A::Throttle).keys, (Keys{"Up", "W"}));

    // Nitro's only key is replaced by one that throttled: it leaves the throttle.
    ControlBindings::Outcome moved = b.bindKey(A::Nitro, 0, "W");
    // An assert, not an expect, because the next line dereferences the optional.
    ASSERT_TRUE(moved.movedFrom);
    EXPECT_EQ(*moved.movedFrom, A::Throttle);
    EXPECT_EQ(b.of(A::Nitro).keys, (Keys{"W"}));
    EXPECT_EQ(b.of(A::Throttle).keys, (Keys{"Up"}));
    EXPECT_FALSE(b.keyDoes("Space", A::Nitro)) << "the old key is free now";

    // A second slot past the keys adds one; a key of the action's other slot swaps places.
    b.bindKey(A::Nitro, 1, "Space");
    EXPECT_EQ(b.of(A::Nitro).keys, (Keys{"W", "Space"}));
    // Slot 0 of {W, Space} takes Space and W drops into slot 1. No other action lost a key, so
    // movedFrom stays empty.
    EXPECT_FALSE(b.bindKey(A::Nitro, 0, "Space").movedFrom);
    EXPECT_EQ(b.of(A::Nitro).keys, (Keys{"Space", "W"}));

    // Pad buttons move the same way.
    ControlBindings::Outcome pad = b.bindPad(A::Nitro, GamepadButton::Start);
    // Start is the back action's default button, so taking it leaves that action with no pad
    // button at all.
    EXPECT_EQ(pad.movedFrom, A::Back);
    EXPECT_FALSE(b.of(A::Back).pad);
    EXPECT_TRUE(b.padDoes(GamepadButton::Start, A::Nitro));

    // F11 stays full screen, and a name that is no key binds nothing.
    EXPECT_TRUE(b.bindKey(A::Brake, 0, "F11").refused);
    EXPECT_TRUE(b.bindKey(A::Brake, 0, "Keypad 8").refused);
    // A refused bind must leave both slots as they were.
    EXPECT_EQ(b.of(A::Brake).keys, (Keys{"Down", "S"}));

    // By now the nitro, throttle and back actions all differ from the defaults, so equality needs
    // keys and pad buttons alike restored.
    b.reset();
    EXPECT_EQ(b, ControlBindings::defaults());
}

// A folder of its own for the file, and the log lines said meanwhile.
class ControlsFile : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder. The
        // folder is removed but not created here, so a first save has to cope with missing parent
        // folders.
        dir = fs::path(testing::TempDir()) / ("rr_controls_" + std::to_string(getpid()));
        fs::remove_all(dir);
        file = dir / "ramprush" / "controls.json";
        // Each line is copied into a string, since the view need not outlive the call.
        Log::setSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        // The sink holds this fixture's pointer, so it has to go before the fixture does.
        Log::setSink({});
        fs::remove_all(dir);
    }
    void write(const std::string& text) {
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the test goes on.
        std::ofstream(file) << text;
    }
    // A file that cannot be opened reads as an empty string, so comparing it with real text fails
    // the test.
    std::string read(const fs::path& path) {
        std::ifstream in(path);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
    fs::path file;
    std::vector<std::string> lines;
};

TEST_F(ControlsFile, EveryChangeIsRememberedAndTheNextRunStartsWithIt) {
    {
        // This object is gone before the next one attaches, so what the next one holds can only
        // have come from the file.
        ControlBindings b;
        b.attach(file);
        EXPECT_FALSE(fs::exists(file)) << "nothing written before a change";
        b.bindKey(A::Nitro, 0, "N");
        b.bindPad(A::Nitro, GamepadButton::RightShoulder);
    }
    ControlBindings again;
    again.attach(file);
    EXPECT_EQ(again.of(A::Nitro).keys, (Keys{"N"}));
    EXPECT_EQ(again.of(A::Nitro).pad, GamepadButton::RightShoulder);
    EXPECT_TRUE(lines.empty());
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename(), "controls.json") << "no temporary file left";

    // Headless, with no file, the bindings last for the run.
    ControlBindings forTheRun;
    // M is bound here while the file still says N, so a stray write would show in the comparison
    // below.
    forTheRun.attach({});
    forTheRun.bindKey(A::Nitro, 0, "M");
    EXPECT_EQ(read(file), again.serialise()) << "the file is not touched";
}

TEST_F(ControlsFile, ADamagedOrHandEditedFileIsKeptAsideWithOneWarning) {
    ControlBindings edited;
    edited.bindKey(A::Nitro, 0, "N");
    const std::string good = edited.serialise();
    // Swaps the first match in the good text. If the pattern is missing, the expectation names it
    // and replace then throws, so a changed file format cannot pass off an undamaged text as a
    // damaged one.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // After the first two, each text is the good one with a single edit, so each case rests on one
    // rule alone.
    const std::vector<std::string> bad{
        "not json",
        "[]",
        replaced(R"("N")", R"("F11")"),         // full screen's key
        replaced(R"("N")", R"("Up")"),          // a key doing two things
        replaced(R"("N")", R"("Keypad 8")"),    // no key the game knows
        replaced(R"("N")", R"("N", "M", "L")"), // three keys
        replaced(R"("pad": "a")", R"("pad": "dpup")"),
        replaced(R"("pad": "a")", R"("pad": 3)"),
        replaced(R"("nitro")", R"("boost")"),
        replaced(R"("pad": "a")", R"("pad": "a", "axis": "leftx")"),
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        // Without a fresh folder the copy kept by the previous case would still hold the plain
        // .damaged name checked below.
        fs::remove_all(dir);
        lines.clear();
        write(text);
        ControlBindings b;
        b.bindKey(A::Nitro, 0, "Q"); // whatever came before the file
        b.attach(file);
        // Q must be gone too: a file that fails to load gives the defaults, not the bindings held
        // before.
        EXPECT_EQ(b, ControlBindings::defaults());
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(read(fs::path(file.string() + ".damaged")), text) << "kept as it was";
    }
    // A second damaged file does not overwrite the first one kept.
    write("still not json");
    // The loop's last case left its .damaged copy in place, so this one has to take the next name.
    ControlBindings b;
    b.attach(file);
    EXPECT_TRUE(fs::exists(file.string() + ".damaged-2"));
    // A good file reads back as written.
    write(good);
    ControlBindings fine;
    fine.attach(file);
    EXPECT_EQ(fine, edited);
}

// The keys and pad buttons drive, go back and bind through PlayerInput as the window's
// events reach it.
struct BoundInput : testing::Test {
    Runtime rt;
    InputDevices devices;
    // These references point into devices, so they must be declared after it.
    PlayerInput& input = devices.player;
    ControlBindings& bindings = devices.bindings;
    int backs = 0;

    void SetUp() override {
        devices.provideTo(rt);
        devices.gamepads.connect(1, "pad");
        Button& back = rt.activeScene().create("Back").add<Button>();
        back.rect = {0, 0, 100, 60};
        back.back = true;
        back.onClick([this] { ++backs; });
    }
    // Back presses are counted once a frame has run, so tests call this before reading backs; the
    // wish can be read straight after an event.
    void frame() {
        input.beginFrame(rt);
        rt.frame(1.0f / 60.0f);
    }
    DeviceDriving::Wish wish() const { return input.wish(devices.gamepads.first()); }
};

TEST_F(BoundInput, TheNextKeyOrButtonBindsInsteadOfPlayingAndThenDrives) {
    bindings.listen(A::Nitro, 0);
    EXPECT_TRUE(input.keyDown(rt, "Escape"));
    frame();
    EXPECT_EQ(backs, 0) << "Esc was taken for the binding, not the way back";
    EXPECT_FALSE(bindings.isListening());
    EXPECT_EQ(bindings.of(A::Nitro).keys, (Keys{"Escape"}));
    EXPECT_FALSE(wish().nitro) << "the key that bound was not pressed in the game";
    // The press that bound the key was swallowed, so it takes a release and a new press to boost.
    input.keyUp(rt, "Escape");
    input.keyDown(rt, "Escape");
    EXPECT_TRUE(wish().nitro);
    input.keyDown(rt, "Space");
    frame();
    EXPECT_EQ(backs, 0) << "Space and Esc do nothing of the back action now";
    input.keyUp(rt, "Escape");

    // F11 is refused and the page goes on listening; the pad slot takes only buttons.
    bindings.listen(A::Back, 0);
    input.keyDown(rt, "F11");
    EXPECT_TRUE(bindings.isListening());
    // The first B only binds; the second press is the one that counts, which makes backs 1 and not
    // 2.
    input.keyDown(rt, "B");
    input.keyUp(rt, "B");
    input.keyDown(rt, "B");
    frame();
    EXPECT_EQ(backs, 1) << "B is the way back now";

    bindings.listen(A::Throttle, ControlBindings::padSlot);
    input.keyDown(rt, "X");
    EXPECT_TRUE(bindings.isListening()) << "a key does not bind a pad slot";
    // South was the nitro's default button, so binding it here also takes it from the nitro, as
    // checked below.
    EXPECT_TRUE(input.padButton(rt, 1, GamepadButton::South, true));
    EXPECT_FALSE(wish().throttle) << "the button that bound never went down in the game";
    input.padButton(rt, 1, GamepadButton::South, false);
    input.padButton(rt, 1, GamepadButton::South, true);
    EXPECT_TRUE(wish().throttle);
    EXPECT_FALSE(wish().nitro) << "A moved off the nitro";
    // South is let go while the d-pad's up stays down, so a throttle still on could only come from
    // the old binding.
    input.padButton(rt, 1, GamepadButton::DpadUp, true);
    input.padButton(rt, 1, GamepadButton::South, false);
    EXPECT_FALSE(wish().throttle) << "the d-pad's up is not the throttle's any more";
}

TEST_F(BoundInput, ThePadButtonBoundToBackPressesTheWayBack) {
    bindings.bindPad(A::Back, GamepadButton::North);
    // Start gave up the back action to North above, so pressing it must count nothing.
    input.padButton(rt, 1, GamepadButton::Start, true);
    frame();
    EXPECT_EQ(backs, 0);
    input.padButton(rt, 1, GamepadButton::North, true);
    frame();
    // North is still down in this second frame and must not press the button again.
    frame();
    EXPECT_EQ(backs, 1) << "once per press";
}

} // namespace
} // namespace rr
