#pragma once

#include "app/ReachabilitySweep.h"
#include "app/ScriptParser.h"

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

// What the driver needs of the ad layer, wired by the app.
struct ScriptAdControls {
    // Sets what a simulated network ("admob", "chartboost", "videoads", "audience", "all")
    // answers from now on ("ready", "empty", "fail") or how it misbehaves ("timeout", "twice",
    // "late"); false when there is no such network.
    std::function<bool(const std::string& network, const std::string& answer)> setAnswer;
    // The sequence of the last ad request since the previous call, if there was one.
    std::function<std::optional<int>()> takeLastRequest;
    // How the next rewarded video of a simulated network ("chartboost", "videoads", "audience")
    // ends ("finished", "skipped", "failed"); false when there is no such network.
    std::function<bool(const std::string& network, const std::string& ending)> setRewardedEnding;
};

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
    bool check(const ScriptCommand& c, bool ok, const std::string& expected,
               const std::string& found);
    bool frames(long count);
    bool waitUntil(const ScriptCommand& c, const std::function<bool()>& done, double timeout,
                   const std::string& expected, const std::function<std::string()>& found);
    bool refuseWhileAdOpen(const ScriptCommand& c, const std::string& name);
    // A failed player action: "FILE:LINE: press \"Name\": why".
    bool refuse(const ScriptCommand& c, const std::string& why);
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
    bool cmdSetInt(const ScriptCommand& c);
    bool cmdSetFloat(const ScriptCommand& c);
    bool cmdSetText(const ScriptCommand& c);
    bool cmdExpectInt(const ScriptCommand& c);
    bool cmdExpectFloat(const ScriptCommand& c);
    bool cmdExpectText(const ScriptCommand& c);
    bool cmdExpectMissing(const ScriptCommand& c);
    bool cmdPrint(const ScriptCommand& c);
    bool cmdPrintMemory(const ScriptCommand& c);
    bool cmdPrintTime(const ScriptCommand& c);
    bool cmdExpectScene(const ScriptCommand& c);
    bool cmdExpectActive(const ScriptCommand& c);
    bool cmdExpectInactive(const ScriptCommand& c);
    bool cmdExpectLabel(const ScriptCommand& c);
    bool cmdExpectTimescale(const ScriptCommand& c);
    bool cmdDrive(const ScriptCommand& c);
    bool cmdInput(const ScriptCommand& c);
    bool cmdAds(const ScriptCommand& c);
    bool cmdExpectAd(const ScriptCommand& c);
    bool cmdReward(const ScriptCommand& c);
    bool cmdScreenshot(const ScriptCommand& c);
    bool cmdExpectTextInside(const ScriptCommand& c);
    bool cmdDrag(const ScriptCommand& c);
    bool cmdSignin(const ScriptCommand& c);
    bool cmdExpectAchievement(const ScriptCommand& c);
    bool cmdExpectLeaderboard(const ScriptCommand& c);
    bool cmdPick(const ScriptCommand& c);
    bool cmdKey(const ScriptCommand& c);
    bool cmdPad(const ScriptCommand& c);
    bool cmdFocus(const ScriptCommand& c);

    Runtime& runtime;
    KeyValueStore& store;
    FrontEnd& frontEnd;
    ScriptAdControls ads;
    std::ostream& out;
    std::string file;
    int passed = 0;
    int failed = 0;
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
