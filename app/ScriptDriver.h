#pragma once

#include "app/ReachabilitySweep.h"
#include "app/ScriptAdControls.h"
#include "app/ScriptCarCommands.h"
#include "app/ScriptParser.h"
#include "app/ScriptReport.h"
#include "app/ScriptServiceCommands.h"
#include "app/ScriptStoreCommands.h"

#include "platform/input/PlayerInput.h"
#include "platform/ui/Widget.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rr {

class Button;
class FrontEnd;
class KeyValueStore;
class Runtime;

// Runs a checked script against the running game, as a player would play it: presses land at
// the start of the next frame, waits run frames at the fixed step, checks report and go on.
//
// What a player does goes the player's way, through the runtime's PlayerInput as the window's
// events do: press, hold, release, slide, type, pick and drag put a finger at the widget's
// middle in the reference layout, and the topmost widget that takes the pointer there gets it;
// key, pad and focus are the window's key, controller and focus events. A widget no finger can
// reach (covered, off screen, inactive, not pressable) is not pressed: the line names what is
// in the way. Only the commands outside play (set-*, expect-*, load-scene, ads, reward, signin,
// drive, input) reach the game another way.
class ScriptDriver {
  public:
    ScriptDriver(Runtime& runtime, KeyValueStore& store, FrontEnd& frontEnd, ScriptAdControls ads,
                 std::ostream& out);
    ~ScriptDriver();
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    // The commands this driver understands, for the parser.
    static std::vector<ScriptCommandForm> commands();
    // Runs the script; prints "N passed, N failed" last. Returns the exit code (0 or 1).
    int run(const std::vector<ScriptCommand>& script, const std::string& fileName);

  private:
    using Handler = bool (ScriptDriver::*)(const ScriptCommand&);
    static const std::vector<std::pair<std::string, Handler>>& handlers();

    static std::size_t blockStep(const std::vector<ScriptCommand>& script, std::size_t at,
                                 std::vector<long>& left);
    bool execute(const ScriptCommand& c);
    bool frames(long count);
    bool waitUntil(const ScriptCommand& c, const std::function<bool()>& done, double timeout,
                   const std::string& expected, const std::function<std::string()>& found);
    bool refuseWhileAdOpen(const ScriptCommand& c, const std::string& name);
    // The one widget of that name a finger can reach, or null after refusing the command.
    template <class T> T* reachableNamed(const ScriptCommand& c, const std::string& kind);
    template <class T>
    T* findReachable(const std::string& name, const std::string& kind, std::string& why,
                     std::size_t& shown);
    PlayerInput& input();
    PlayerInput::Finger newFinger() { return nextFinger++; }
    void tap(UiPoint at);
    std::int32_t scriptPad();

    bool cmdWait(const ScriptCommand& c);
    bool cmdFrames(const ScriptCommand& c);
    bool cmdSetTimescale(const ScriptCommand& c);
    bool cmdWaitScene(const ScriptCommand& c);
    bool cmdWaitActive(const ScriptCommand& c);
    bool cmdPress(const ScriptCommand& c);
    bool cmdHold(const ScriptCommand& c);
    bool cmdRelease(const ScriptCommand& c);
    bool cmdType(const ScriptCommand& c);
    bool cmdSlide(const ScriptCommand& c);
    bool cmdLoadScene(const ScriptCommand& c);
    bool cmdPrintMemory(const ScriptCommand& c);
    bool cmdPrintTime(const ScriptCommand& c);
    bool cmdExpectScene(const ScriptCommand& c);
    bool cmdExpectActive(const ScriptCommand& c);
    bool cmdExpectInactive(const ScriptCommand& c);
    bool cmdExpectLabel(const ScriptCommand& c);
    bool cmdExpectTimescale(const ScriptCommand& c);
    bool cmdScreenshot(const ScriptCommand& c);
    bool cmdExpectTextInside(const ScriptCommand& c);
    bool cmdDrag(const ScriptCommand& c);
    bool cmdPick(const ScriptCommand& c);
    bool cmdKey(const ScriptCommand& c);
    bool cmdPad(const ScriptCommand& c);
    bool cmdFocus(const ScriptCommand& c);

    Runtime& runtime;
    FrontEnd& frontEnd;
    ScriptAdControls ads;
    ScriptReport report;
    ScriptStoreCommands storeCommands;
    ScriptServiceCommands serviceCommands;
    ScriptCarCommands carCommands;
    bool windowClosed = false;
    // The path of a runtime that has none of its own (provided to it while this runs).
    PlayerInput ownInput;
    bool providedOwn = false;
    // The fingers holding widgets, by the name a script held them under, and where.
    struct HeldFinger {
        PlayerInput::Finger finger;
        UiPoint at;
    };
    std::map<std::string, HeldFinger> held;
    // Away from the ids the window's mouse and fingers use.
    PlayerInput::Finger nextFinger = PlayerInput::Finger{1} << 20;
    int line = 0; // of the command running, for the sweep's reports
    std::optional<ReachabilitySweep> sweep = ReachabilitySweep::fromEnvironment();
};

} // namespace rr
