/*
 * Plays a parsed script against the running game and sums it up as 0 or 1. run walks the commands
 * by index, blockStep moves that index for repeat blocks, and execute hands the rest to a handler
 * here or to the store, service or car commands. Handlers that act as a player send fingers, keys
 * or pad events through the player's input and then advance the game with frames, which also
 * notices a closed window and lets the reachability sweep look. Results gather in one report
 * shared with the command groups. A handler that returns false ends the script.
 */
#include "app/ScriptDriver.h"

#include "app/FrontEnd.h"
#include "app/ScriptVocabulary.h"
#include "garage/hexColorGetter.h"
#include "platform/input/InputNames.h"
#include "platform/input/PointerInput.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiQuery.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>
#include <type_traits>

namespace rr {

namespace {
// Seconds that wait-scene and wait-active allow when the command gives no timeout of its own.
constexpr double defaultTimeout = 10.0;
// How long a press waits for a widget that shows to become reachable.
constexpr double settleSeconds = 1.0;
// Game time handed to each frame. Waits and timeouts are counted in these steps and not on the
// wall clock, so a slow machine runs as many frames as a fast one.
constexpr float step = Clock::headlessFrameSeconds;

// Compares at float precision, because script numbers are doubles while the clock holds a float. A
// float 0.1 widened to double is about 0.1000000015 and would not equal the double 0.1.
bool sameFloat(double a, double b) {
    return static_cast<float>(a) == static_cast<float>(b);
}

// Rounds to the nearest whole frame, so a wait shorter than half a step runs none. With a step of
// 0.02 s, for example, 1 s would be 50 frames and 0.005 s would be 0.
long framesFor(double seconds) {
    return std::lround(seconds / static_cast<double>(step));
}

} // namespace

// The driver brings its own PlayerInput only when the runtime has none, and remembers that it did
// so for the destructor. The service commands get this->ads, the member, because the parameter of
// the same name has been moved from by then.
ScriptDriver::ScriptDriver(Runtime& runtime, KeyValueStore& store, FrontEnd& frontEnd,
                           ScriptAdControls ads, std::ostream& out)
    : runtime(runtime), frontEnd(frontEnd), ads(std::move(ads)), report(out),
      storeCommands(store, report), serviceCommands(runtime, this->ads, report),
      carCommands(runtime, report) {
    if (!runtime.service<PlayerInput>()) {
        runtime.provide<PlayerInput>(&ownInput);
        providedOwn = true;
    }
}

// Withdraws ownInput, as the runtime would otherwise keep a pointer into a destroyed driver. The
// comparison leaves alone an input that someone else has provided since.
ScriptDriver::~ScriptDriver() {
    if (providedOwn && runtime.service<PlayerInput>() == &ownInput)
        runtime.provide<PlayerInput>(static_cast<PlayerInput*>(nullptr));
}

// Looks the service up on each call, so an input provided later is picked up at once; ownInput
// stands in when there is none.
PlayerInput& ScriptDriver::input() {
    PlayerInput* path = runtime.service<PlayerInput>();
    return path ? *path : ownInput;
}

std::vector<ScriptCommandForm> ScriptDriver::commands() {
    return ScriptVocabulary::forms();
}

// The verbs handled by the driver itself, built once on first use. A handler returns true to go on
// with the script and false to end it.
const std::vector<std::pair<std::string, ScriptDriver::Handler>>& ScriptDriver::handlers() {
    static const std::vector<std::pair<std::string, Handler>> table{
        {"wait", &ScriptDriver::cmdWait},
        {"frames", &ScriptDriver::cmdFrames},
        {"set-timescale", &ScriptDriver::cmdSetTimescale},
        {"wait-scene", &ScriptDriver::cmdWaitScene},
        {"wait-active", &ScriptDriver::cmdWaitActive},
        {"press", &ScriptDriver::cmdPress},
        {"hold", &ScriptDriver::cmdHold},
        {"release", &ScriptDriver::cmdRelease},
        {"type", &ScriptDriver::cmdType},
        {"slide", &ScriptDriver::cmdSlide},
        {"load-scene", &ScriptDriver::cmdLoadScene},
        {"print-memory", &ScriptDriver::cmdPrintMemory},
        {"print-time", &ScriptDriver::cmdPrintTime},
        {"expect-scene", &ScriptDriver::cmdExpectScene},
        {"expect-active", &ScriptDriver::cmdExpectActive},
        {"expect-inactive", &ScriptDriver::cmdExpectInactive},
        {"expect-label", &ScriptDriver::cmdExpectLabel},
        {"expect-timescale", &ScriptDriver::cmdExpectTimescale},
        {"screenshot", &ScriptDriver::cmdScreenshot},
        {"expect-text-inside", &ScriptDriver::cmdExpectTextInside},
        {"drag", &ScriptDriver::cmdDrag},
        {"pick", &ScriptDriver::cmdPick},
        {"key", &ScriptDriver::cmdKey},
        {"pad", &ScriptDriver::cmdPad},
        {"focus", &ScriptDriver::cmdFocus},
    };
    return table;
}

// Returns 1 when anything failed, else 0. Faults found by the sweep count too, so a script whose
// own commands all pass can still return 1.
int ScriptDriver::run(const std::vector<ScriptCommand>& script, const std::string& fileName) {
    report.file = fileName;
    std::vector<long> left; // runs still to go of each open repeat, innermost last
    for (std::size_t at = 0; at < script.size(); ++at) {
        const ScriptCommand& c = script[at];
        if (c.verb == "repeat" || c.verb == "end") {
            at = blockStep(script, at, left);
            continue;
        }
        // The flag is tested as well because a handler may return true after the window closed:
        // cmdPress does when reachableNamed gives up for that reason.
        if (!execute(c) || windowClosed)
            break;
    }
    report.summary();
    return report.failed > 0 ? 1 : 0;
}

// Where a "repeat" or "end" at `at` goes on from: the index before the next command to run.
std::size_t ScriptDriver::blockStep(const std::vector<ScriptCommand>& script, std::size_t at,
                                    std::vector<long>& left) {
    const ScriptCommand& c = script[at];
    const char* other = c.verb == "repeat" ? "end" : "repeat";
    // A partner counts only if it lies inside the script, on the proper side (an end after its
    // repeat, a repeat before its end) and holds the opposite verb. This keeps a bad index from
    // sending the loop astray.
    const bool paired = c.partner < script.size() && c.partner != at &&
                        (c.partner > at) == (c.verb == "repeat") && script[c.partner].verb == other;
    if (c.verb == "repeat") {
        // A repeat without a number counts as 0 runs, and a fraction is cut off: 2.7 gives 2.
        const long runs = c.numbers.empty() ? 0 : static_cast<long>(c.numbers[0]);
        // An unpaired repeat has no end to jump to, so the script walks on into the commands after
        // it, whatever its number.
        if (runs > 0 || !paired) {
            left.push_back(runs);
            return at;
        }
        return c.partner; // a block run 0 times is skipped, its end included
    }
    // An end with no open repeat is passed over.
    if (left.empty())
        return at;
    // Take "repeat 3" at index 2 with its end at 5. The repeat stores 3 and the body starts at 3.
    // The end lowers the count to 2 and returns 2, which the loop in run raises to 3, so the
    // repeat itself is not entered again and nothing is pushed twice. The next end leaves 1 and
    // goes back once more; the third leaves 0, drops the entry and goes on at 6.
    if (--left.back() > 0 && paired)
        return c.partner;
    left.pop_back();
    return at;
}

bool ScriptDriver::execute(const ScriptCommand& c) {
    // Kept for frames, which puts this line on the sweep's faults; they are thus charged to the
    // command that was running.
    line = c.line;
    for (const auto& [verb, handler] : handlers())
        if (verb == c.verb)
            return (this->*handler)(c);
    // Each group returns nothing for a verb that is not its own, which passes the command on to
    // the next. Should two of them know the same verb, the earlier one gets it.
    if (const std::optional<bool> goOn = storeCommands.run(c))
        return *goOn;
    if (const std::optional<bool> goOn = serviceCommands.run(c))
        return *goOn;
    if (const std::optional<bool> goOn = carCommands.run(c))
        return *goOn;
    return report.check(c, false, "a known command", ScriptReport::quoted(c.verb));
}

// Runs count frames and returns false as soon as the window closes. The flag it sets outlasts the
// call and makes run stop. A count of 0 or less runs nothing and returns true.
bool ScriptDriver::frames(long count) {
    for (long i = 0; i < count; ++i) {
        if (!frontEnd.frame(step)) {
            windowClosed = true;
            return false;
        }
        // The sweep looks after every single frame, since it counts how many frames in a row a
        // fault lasts. Its faults go straight into the failures.
        if (sweep)
            report.failed +=
                sweep->report(runtime, report.out, report.file + ":" + std::to_string(line));
    }
    return true;
}

// Tests done before the first frame, so a condition that already holds passes without any game
// time. With a limit of 3 it is tested up to four times, with a frame between tests, and a timeout
// of 0 tests just once. If the window closes meanwhile, neither a pass nor a failure is counted.
bool ScriptDriver::waitUntil(const ScriptCommand& c, const std::function<bool()>& done,
                             double timeout, const std::string& expected,
                             const std::function<std::string()>& found) {
    const long limit = framesFor(timeout);
    for (long i = 0; !done(); ++i) {
        if (i >= limit) {
            report.check(c, false, expected + " within " + ScriptReport::number(timeout) + " s",
                         found());
            return false; // a wait that times out ends the script
        }
        if (!frames(1))
            return false;
    }
    ++report.passed;
    return true;
}

// Returns true when the command was refused and reported, and the caller must then stop. While the
// runtime is suspended, AdClose still gets through, as does the name of any active widget.
bool ScriptDriver::refuseWhileAdOpen(const ScriptCommand& c, const std::string& name) {
    // A screen drawn over the game (an ad, the play-games screens) takes the input while open.
    if (!runtime.suspended() || name == "AdClose" ||
        !UiQuery::activeNamed<Widget>(runtime, name).empty())
        return false;
    report.check(c, false, ScriptReport::quoted(name) + " to be reachable", "ad open");
    return true;
}

bool ScriptDriver::cmdWait(const ScriptCommand& c) {
    return frames(framesFor(c.numbers[0]));
}

// The number is cut to a whole count of frames, not rounded as the seconds of wait are.
bool ScriptDriver::cmdFrames(const ScriptCommand& c) {
    return frames(static_cast<long>(c.numbers[0]));
}

bool ScriptDriver::cmdSetTimescale(const ScriptCommand& c) {
    runtime.clock().setTimeScale(static_cast<float>(c.numbers[0]));
    return true;
}

bool ScriptDriver::cmdWaitScene(const ScriptCommand& c) {
    const std::string& name = c.words[0];
    const double timeout = c.hasOptional ? c.numbers[0] : defaultTimeout;
    return waitUntil(
        c, [&] { return runtime.activeSceneName() == name; }, timeout,
        "scene " + ScriptReport::quoted(name),
        [&] { return "scene " + ScriptReport::quoted(runtime.activeSceneName()); });
}

bool ScriptDriver::cmdWaitActive(const ScriptCommand& c) {
    const std::string& name = c.words[0];
    const double timeout = c.hasOptional ? c.numbers[0] : defaultTimeout;
    return waitUntil(
        c, [&] { return runtime.findByName(name) != nullptr; }, timeout,
        ScriptReport::quoted(name) + " active",
        [] { return std::string("it inactive or missing"); });
}

// Returns the widget only when exactly one active T of that name can be reached; of two with one
// covered, the free one is returned. Otherwise why holds the reason, and shown tells the caller
// whether waiting could help: 0 means it could not.
template <class T>
T* ScriptDriver::findReachable(const std::string& name, const std::string& kind, std::string& why,
                               std::size_t& shown) {
    const std::vector<T*> found = UiQuery::activeNamed<T>(runtime, name);
    std::vector<T*> reachable;
    why.clear();
    shown = found.size();
    for (T* widget : found) {
        std::string reason = UiHitTest::whyUnreachable(runtime, *widget);
        // Only buttons have pressable(), so the test is compiled for them alone. A reason from the
        // hit test comes first.
        if constexpr (std::is_same_v<T, Button>)
            if (reason.empty() && !widget->pressable())
                reason = "not pressable";
        if (reason.empty())
            reachable.push_back(widget);
        else if (why.empty())
            why = reason;
    }
    if (reachable.size() == 1)
        return reachable.front();
    if (reachable.size() > 1) {
        why = std::to_string(reachable.size()) + " " + kind + "s of that name can be reached";
        shown = 0; // waiting would not tell them apart
    } else if (found.empty()) {
        bool exists = false;
        runtime.forEachObject([&](SceneObject& o) { exists = exists || o.name() == name; });
        why = exists ? "inactive" : "no " + kind + " of that name";
    }
    return nullptr;
}

// A widget that shows but cannot be reached yet (a panel still dropping in, a cover fading
// out) is waited for a moment, as a player waits to see it settle; one that is missing or
// inactive is not.
template <class T>
T* ScriptDriver::reachableNamed(const ScriptCommand& c, const std::string& kind) {
    // The search is repeated after each frame, up to settleSeconds, so why holds the reason from
    // the last look. Success counts as a pass here and callers need not count it.
    const std::string& name = c.words[0];
    std::string why;
    const long limit = framesFor(settleSeconds);
    for (long i = 0;; ++i) {
        std::size_t shown = 0;
        if (T* widget = findReachable<T>(name, kind, why, shown)) {
            ++report.passed;
            return widget;
        }
        if (shown == 0 || i >= limit || !frames(1))
            break;
    }
    // A closed window is no fault of the widget, so nothing is refused then; run stops on
    // windowClosed.
    if (!windowClosed)
        report.refuse(c, why);
    return nullptr;
}

// A finger down and up on the spot, within one frame as a quick tap is.
void ScriptDriver::tap(UiPoint at) {
    // Both events must carry the same finger, or the up would not end this touch. No frame runs
    // here, so the caller has to run one.
    const PlayerInput::Finger finger = newFinger();
    input().fingerDown(runtime, finger, at);
    input().fingerUp(runtime, finger, at);
}

bool ScriptDriver::cmdPress(const ScriptCommand& c) {
    if (refuseWhileAdOpen(c, c.words[0]))
        return true;
    Button* button = reachableNamed<Button>(c, "button");
    if (!button)
        return true;
    tap(UiHitTest::middleOf(*button));
    return frames(1);
}

bool ScriptDriver::cmdHold(const ScriptCommand& c) {
    const std::string& name = c.words[0];
    if (refuseWhileAdOpen(c, name))
        return true;
    // Held fingers are kept by widget name, so a second hold of the same name is refused before
    // another finger goes down.
    if (held.count(name))
        return report.refuse(c, "already held");
    Button* button = reachableNamed<Button>(c, "button");
    if (!button)
        return true;
    // The spot is stored with the finger, so cmdRelease need not find the button again, which may
    // have moved or gone by then.
    const HeldFinger finger{newFinger(), UiHitTest::middleOf(*button)};
    held.emplace(name, finger);
    input().fingerDown(runtime, finger.finger, finger.at);
    return frames(1);
}

// The finger that held the widget lifts where it went down; over the same button that is a
// click, as a player's lifted finger is.
bool ScriptDriver::cmdRelease(const ScriptCommand& c) {
    const std::string& name = c.words[0];
    auto it = held.find(name);
    if (it == held.end())
        return report.refuse(c, "not held (hold it first)");
    // Copied first, because erasing the entry invalidates the iterator. With the entry gone, the
    // name can be held again.
    const HeldFinger finger = it->second;
    held.erase(it);
    ++report.passed;
    input().fingerUp(runtime, finger.finger, finger.at);
    return frames(1);
}

bool ScriptDriver::cmdType(const ScriptCommand& c) {
    if (refuseWhileAdOpen(c, c.words[0]))
        return true;
    TextField* field = reachableNamed<TextField>(c, "text field");
    if (!field)
        return true;
    // The tap that starts the edit, then the edit's end with the whole text, as the window's
    // text editing hands it over.
    tap(UiHitTest::middleOf(*field));
    // The call runs later, so it owns a copy of the text and holds the field through a Ref; if the
    // field is gone by then, nothing happens.
    runtime.queueInput([ref = Ref<TextField>(field), text = c.words[1]] {
        if (TextField* f = ref.get())
            f->endEdit(text);
    });
    return frames(1);
}

namespace {
// Where along the slider a finger sets `value` (the nearest end for one out of range).
float sliderX(const Slider& slider, float value) {
    const UiRect r = slider.screenRect();
    const float range = slider.maxValue - slider.minValue;
    const float t = range > 0.0f ? std::clamp((value - slider.minValue) / range, 0.0f, 1.0f) : 0.0f;
    float x = r.x + t * r.width;
    // A step or two either way when the float position maps back a hair beside the value.
    for (int i = 0; i < 4 && InputRouter::sliderValueAt(slider, x) != value; ++i) {
        // A value read too low moves x right, one too high moves it left, by the smallest float
        // step. At either end of the slider nextafter returns x unchanged, so x does not pass the
        // edge.
        const bool under = InputRouter::sliderValueAt(slider, x) < value;
        x = std::nextafter(x, under ? r.x + r.width : r.x);
    }
    return x;
}
} // namespace

bool ScriptDriver::cmdSlide(const ScriptCommand& c) {
    if (refuseWhileAdOpen(c, c.words[0]))
        return true;
    Slider* slider = reachableNamed<Slider>(c, "slider");
    if (!slider)
        return true;
    const auto wanted = static_cast<float>(c.numbers[0]);
    const UiPoint middle = UiHitTest::middleOf(*slider);
    // The finger goes down in the middle and moves sideways only, keeping its height on the
    // slider.
    const UiPoint to{sliderX(*slider, wanted), middle.y};
    const PlayerInput::Finger finger = newFinger();
    input().fingerDown(runtime, finger, middle);
    input().fingerMove(runtime, finger, to);
    input().fingerUp(runtime, finger, to);
    Ref<Slider> ref(slider);
    if (!frames(1))
        return false;
    // A value within the slider's range and written to five significant decimals of it is set
    // exactly; finer ones are as near as a finger gets.
    const bool inRange = wanted >= slider->minValue && wanted <= slider->maxValue;
    if (ref && inRange && ref->value() != wanted)
        return report.refuse(c, "a finger sets " + ScriptReport::number(ref->value()) + ", not " +
                                    ScriptReport::number(wanted));
    return true;
}
bool ScriptDriver::cmdLoadScene(const ScriptCommand& c) {
    const std::string& name = c.words[0];
    const bool known = runtime.catalogue().find(name) != nullptr;
    // An unknown name is reported and never reaches loadScene; the script goes on in the scene it
    // was in.
    report.check(c, known, "a scene named " + ScriptReport::quoted(name), "none");
    if (!known)
        return true;
    runtime.loadScene(name);
    return frames(1);
}

bool ScriptDriver::cmdPrintMemory(const ScriptCommand&) {
    // The kernel's own figures for this process: resident now, and the most it has been.
    std::ifstream status("/proc/self/status");
    std::string line;
    std::string rss = "unknown";
    std::string peak = "unknown";
    // A line such as "VmRSS:   51200 kB" splits into the name "VmRSS:", colon included, and
    // "51200"; the unit is not read. Where the file cannot be opened, the loop ends at once and
    // both figures print as unknown.
    while (std::getline(status, line)) {
        std::istringstream words(line);
        std::string name;
        std::string kb;
        words >> name >> kb;
        if (name == "VmRSS:")
            rss = kb;
        else if (name == "VmHWM:")
            peak = kb;
    }
    report.out << "memory: rss " << rss << " kB, peak " << peak << " kB" << std::endl;
    return true;
}

bool ScriptDriver::cmdPrintTime(const ScriptCommand&) {
    // Game time as the frames count it (unscaled); a long scripted run reports how much it played.
    const Clock& clock = runtime.clock();
    // The cast drops the fraction, so 12.9 s prints as 12.
    report.out << "time: " << static_cast<long long>(clock.realTime()) << " s, "
               << clock.frameCount() << " frames" << std::endl;
    return true;
}

bool ScriptDriver::cmdExpectScene(const ScriptCommand& c) {
    return report.check(c, runtime.activeSceneName() == c.words[0],
                        "scene " + ScriptReport::quoted(c.words[0]),
                        "scene " + ScriptReport::quoted(runtime.activeSceneName()));
}

bool ScriptDriver::cmdExpectActive(const ScriptCommand& c) {
    return report.check(c, runtime.findByName(c.words[0]) != nullptr,
                        ScriptReport::quoted(c.words[0]) + " active", "it inactive or missing");
}

bool ScriptDriver::cmdExpectInactive(const ScriptCommand& c) {
    const std::string& name = c.words[0];
    // A name that no object bears fails instead of passing as inactive, so a misspelt name in a
    // script is noticed.
    bool exists = false;
    runtime.forEachObject([&](SceneObject& o) { exists = exists || o.name() == name; });
    if (!exists)
        return report.check(c, false, ScriptReport::quoted(name) + " inactive",
                            "no object of that name");
    return report.check(c, runtime.findByName(name) == nullptr,
                        ScriptReport::quoted(name) + " inactive", "it active");
}

bool ScriptDriver::cmdExpectLabel(const ScriptCommand& c) {
    // Labels come first: a button's caption is read only when no active label has the name and
    // exactly one active button does.
    const std::vector<Label*> found = UiQuery::activeNamed<Label>(runtime, c.words[0]);
    // A button's caption is the text it shows, as a label's is.
    if (const std::vector<Button*> buttons = UiQuery::activeNamed<Button>(runtime, c.words[0]);
        found.empty() && buttons.size() == 1)
        return report.check(c, buttons.front()->caption == c.words[1],
                            "button " + ScriptReport::quoted(c.words[0]) + " reading " +
                                ScriptReport::quoted(c.words[1]),
                            ScriptReport::quoted(buttons.front()->caption));
    // None or several leave it unclear which text is meant, so either is a failure that gives the
    // number found.
    if (found.size() != 1)
        return report.check(c, false, "one active label " + ScriptReport::quoted(c.words[0]),
                            std::to_string(found.size()) + " of them");
    return report.check(c, found.front()->text == c.words[1],
                        "label " + ScriptReport::quoted(c.words[0]) + " reading " +
                            ScriptReport::quoted(c.words[1]),
                        ScriptReport::quoted(found.front()->text));
}

bool ScriptDriver::cmdExpectTimescale(const ScriptCommand& c) {
    const float got = runtime.clock().timeScale();
    return report.check(c, sameFloat(got, c.numbers[0]),
                        "time scale " + ScriptReport::number(c.numbers[0]),
                        ScriptReport::number(got));
}

bool ScriptDriver::cmdScreenshot(const ScriptCommand& c) {
    return report.check(c, frontEnd.screenshot(c.words[0]),
                        "a screenshot in " + ScriptReport::quoted(c.words[0]),
                        "none written (headless, or the file could not be written)");
}

bool ScriptDriver::cmdExpectTextInside(const ScriptCommand& c) {
    // No value means that nothing could be measured, which is a failure; an empty list means that
    // every text fits, which passes.
    const std::optional<std::vector<std::string>> outside = frontEnd.textOutsideWidgets();
    if (!outside)
        return report.check(c, false, "every text inside its widget", "no window to measure it in");
    std::string found;
    // Joins the texts into one line for the report: "A" and "B" become "A; B".
    for (const std::string& text : *outside)
        found += (found.empty() ? "" : "; ") + text;
    return report.check(c, outside->empty(), "every text inside its widget", found);
}

bool ScriptDriver::cmdPick(const ScriptCommand& c) {
    if (refuseWhileAdOpen(c, c.words[0]))
        return true;
    Color32 color;
    const std::string& code = c.words[1];
    // The length is tested first, so a code of any other length is not handed to the conversion. A
    // bad code is reported before the picker is looked for or touched.
    const bool valid = code.size() == 6 && hexColorGetter::HexToColor(code, color);
    if (!report.check(c, valid, "a colour RRGGBB", ScriptReport::quoted(code)) || !valid)
        return true;
    ColorPicker* picker = reachableNamed<ColorPicker>(c, "colour picker");
    if (!picker)
        return true;
    // The window's picker takes the finger itself (ImGui) and sets the colour it lands on.
    tap(UiHitTest::middleOf(*picker));
    // The colour is copied into the call, as this function's own is gone when the call runs; the
    // Ref covers a picker that has gone meanwhile.
    runtime.queueInput([ref = Ref<ColorPicker>(picker), color] {
        if (ColorPicker* p = ref.get())
            p->setColor(color.toUi());
    });
    return frames(1);
}

// A one-finger horizontal drag of DX reference pixels from the middle of the screen: down,
// moved, up, then a frame for the finger to go, each step in a frame of its own. It goes the
// player's way: the touches the scripts read and whatever widget lies under the finger.
bool ScriptDriver::cmdDrag(const ScriptCommand& c) {
    if (refuseWhileAdOpen(c, "drag"))
        return true;
    if (!report.check(c, runtime.service<PointerInput>() != nullptr, "the pointer input", "none"))
        return true;
    const PlayerInput::Finger finger = newFinger();
    const UiPoint from{Widget::referenceWidth / 2.0f, Widget::referenceHeight / 2.0f};
    // Only x changes, and a negative number drags to the left: from x 500, -200 ends at 300.
    const UiPoint to{from.x + static_cast<float>(c.numbers[0]), from.y};
    input().fingerDown(runtime, finger, from);
    if (!frames(1))
        return false;
    input().fingerMove(runtime, finger, to);
    if (!frames(1))
        return false;
    input().fingerUp(runtime, finger, to);
    return frames(2);
}

// The first pad plugged in, as the window's pad events would come from; headless a pad is
// plugged in for the script.
std::int32_t ScriptDriver::scriptPad() {
    Gamepads* pads = runtime.service<Gamepads>();
    if (!pads)
        return 0;
    // A pad that is already there is used as it is, so a script may act on a real controller; one
    // is connected only when there is none.
    if (const Gamepads::Pad* pad = pads->first())
        return pad->id;
    constexpr std::int32_t id = 1 << 20;
    pads->connect(id, "script pad");
    return id;
}

bool ScriptDriver::cmdKey(const ScriptCommand& c) {
    const std::string& key = c.words[0];
    const std::string& how = c.words[1];
    // "down" sends the press alone and "up" the lift alone. A "tap" sends both with a frame
    // between them, so code that reads the key state once a frame sees it held.
    if (how != "up")
        input().keyDown(runtime, key);
    if (how == "tap" && !frames(1))
        return false;
    if (how != "down")
        input().keyUp(runtime, key);
    return frames(1);
}

bool ScriptDriver::cmdPad(const ScriptCommand& c) {
    if (!report.check(c, runtime.service<Gamepads>() != nullptr, "the game controllers", "none"))
        return true;
    const std::int32_t pad = scriptPad();
    const std::string& part = c.words[0];
    // The part is tried as a button first, where "down" presses and any other word releases.
    // Otherwise it is taken as an axis and the second word as its value.
    if (const std::optional<GamepadButton> button = InputNames::padButton(part)) {
        input().padButton(runtime, pad, *button, c.words[1] == "down");
    } else {
        double value = 0.0;
        ScriptParser::parseNumber(c.words[1], value);
        input().padAxis(runtime, pad, *InputNames::padAxis(part), static_cast<float>(value));
    }
    return frames(1);
}

bool ScriptDriver::cmdFocus(const ScriptCommand& c) {
    // Any word other than "lost" gives the focus back.
    if (c.words[0] == "lost")
        input().focusLost(runtime);
    else
        input().focusGained();
    return frames(1);
}

} // namespace rr
