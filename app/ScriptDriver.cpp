#include "app/ScriptDriver.h"

#include "app/FrontEnd.h"
#include "garage/hexColorGetter.h"
#include "platform/input/PointerInput.h"
#include "platform/runtime/Runtime.h"
#include "platform/social/LocalPlayGames.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiQuery.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/VehicleController.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>

namespace rr {

namespace {
constexpr double defaultTimeout = 10.0;
constexpr float step = Clock::headlessFrameSeconds;

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

std::string number(double v) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << v;
    return s.str();
}

bool sameFloat(double a, double b) {
    return static_cast<float>(a) == static_cast<float>(b);
}

long framesFor(double seconds) {
    return std::lround(seconds / static_cast<double>(step));
}

std::string describeValue(const KeyValueStore& store, const std::string& key) {
    KeyValueStore::Type type;
    if (!store.typeOf(key, type))
        return "missing";
    switch (type) {
    case KeyValueStore::Type::Int:
        return "int " + std::to_string(store.getInt(key));
    case KeyValueStore::Type::Float:
        return "float " + number(store.getFloat(key));
    case KeyValueStore::Type::Text:
        return "text " + inQuotes(store.getText(key));
    }
    return "missing";
}
} // namespace

ScriptDriver::ScriptDriver(Runtime& runtime, KeyValueStore& store, FrontEnd& frontEnd,
                           ScriptAdControls ads, std::ostream& out)
    : runtime(runtime), store(store), frontEnd(frontEnd), ads(std::move(ads)), out(out) {}

std::vector<ScriptCommandForm> ScriptDriver::commands() {
    using A = ScriptArg;
    const std::vector<std::string> networks{"admob", "chartboost", "videoads", "audience", "all"};
    return {
        {"wait", {A::Number}, {}},
        {"frames", {A::Whole}, {}},
        {"set-timescale", {A::Number}, {}},
        {"wait-scene", {A::Name, A::OptNumber}, {}},
        {"wait-active", {A::Name, A::OptNumber}, {}},
        {"press", {A::Name}, {}},
        {"hold", {A::Name}, {}},
        {"release", {A::Name}, {}},
        {"type", {A::Name, A::Text}, {}},
        {"slide", {A::Name, A::Number}, {}},
        {"load-scene", {A::Name}, {}},
        {"set-int", {A::Name, A::Whole}, {}},
        {"set-float", {A::Name, A::Float}, {}},
        {"set-text", {A::Name, A::Text}, {}},
        {"expect-int", {A::Name, A::Whole}, {}},
        {"expect-float", {A::Name, A::Number}, {}},
        {"expect-text", {A::Name, A::Text}, {}},
        {"expect-missing", {A::Name}, {}},
        {"print", {A::Name}, {}},
        {"print-memory", {}, {}},
        {"print-time", {}, {}},
        {"expect-scene", {A::Name}, {}},
        {"expect-active", {A::Name}, {}},
        {"expect-inactive", {A::Name}, {}},
        {"expect-label", {A::Name, A::Text}, {}},
        {"expect-timescale", {A::Number}, {}},
        {"drive", {A::Choice}, {{"on", "off"}}},
        {"input", {A::Choice, A::Number}, {{"throttle", "brake", "steer"}}},
        {"ads",
         {A::Choice, A::Choice},
         {networks, {"ready", "empty", "fail", "timeout", "twice", "late"}}},
        {"expect-ad", {A::WholeOrNone}, {}},
        {"reward",
         {A::Choice, A::Choice},
         {{"chartboost", "videoads", "audience"}, {"finished", "skipped", "failed"}}},
        {"screenshot", {A::Text}, {}},
        {"drag", {A::Number}, {}},
        {"signin", {A::Choice}, {{"ok", "fail"}}},
        {"expect-achievement", {A::Whole}, {}},
        {"expect-leaderboard", {A::Whole}, {}},
        {"pick", {A::Name, A::Name}, {}},
        {"repeat", {A::Count}, {}},
        {"end", {}, {}},
    };
}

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
        {"set-int", &ScriptDriver::cmdSetInt},
        {"set-float", &ScriptDriver::cmdSetFloat},
        {"set-text", &ScriptDriver::cmdSetText},
        {"expect-int", &ScriptDriver::cmdExpectInt},
        {"expect-float", &ScriptDriver::cmdExpectFloat},
        {"expect-text", &ScriptDriver::cmdExpectText},
        {"expect-missing", &ScriptDriver::cmdExpectMissing},
        {"print", &ScriptDriver::cmdPrint},
        {"print-memory", &ScriptDriver::cmdPrintMemory},
        {"print-time", &ScriptDriver::cmdPrintTime},
        {"expect-scene", &ScriptDriver::cmdExpectScene},
        {"expect-active", &ScriptDriver::cmdExpectActive},
        {"expect-inactive", &ScriptDriver::cmdExpectInactive},
        {"expect-label", &ScriptDriver::cmdExpectLabel},
        {"expect-timescale", &ScriptDriver::cmdExpectTimescale},
        {"drive", &ScriptDriver::cmdDrive},
        {"input", &ScriptDriver::cmdInput},
        {"ads", &ScriptDriver::cmdAds},
        {"expect-ad", &ScriptDriver::cmdExpectAd},
        {"reward", &ScriptDriver::cmdReward},
        {"screenshot", &ScriptDriver::cmdScreenshot},
        {"drag", &ScriptDriver::cmdDrag},
        {"signin", &ScriptDriver::cmdSignin},
        {"expect-achievement", &ScriptDriver::cmdExpectAchievement},
        {"expect-leaderboard", &ScriptDriver::cmdExpectLeaderboard},
        {"pick", &ScriptDriver::cmdPick},
    };
    return table;
}

int ScriptDriver::run(const std::vector<ScriptCommand>& script, const std::string& fileName) {
    file = fileName;
    std::vector<long> left; // runs still to go of each open repeat, innermost last
    for (std::size_t at = 0; at < script.size(); ++at) {
        const ScriptCommand& c = script[at];
        if (c.verb == "repeat" || c.verb == "end") {
            at = blockStep(script, at, left);
            continue;
        }
        if (!execute(c) || windowClosed)
            break;
    }
    out << passed << " passed, " << failed << " failed" << std::endl;
    return failed > 0 ? 1 : 0;
}

// Where a "repeat" or "end" at `at` goes on from: the index before the next command to run.
std::size_t ScriptDriver::blockStep(const std::vector<ScriptCommand>& script, std::size_t at,
                                    std::vector<long>& left) {
    const ScriptCommand& c = script[at];
    const char* other = c.verb == "repeat" ? "end" : "repeat";
    const bool paired = c.partner < script.size() && c.partner != at &&
                        (c.partner > at) == (c.verb == "repeat") && script[c.partner].verb == other;
    if (c.verb == "repeat") {
        const long runs = c.numbers.empty() ? 0 : static_cast<long>(c.numbers[0]);
        if (runs > 0 || !paired) {
            left.push_back(runs);
            return at;
        }
        return c.partner; // a block run 0 times is skipped, its end included
    }
    if (left.empty())
        return at;
    if (--left.back() > 0 && paired)
        return c.partner;
    left.pop_back();
    return at;
}

bool ScriptDriver::execute(const ScriptCommand& c) {
    line = c.line;
    for (const auto& [verb, handler] : handlers())
        if (verb == c.verb)
            return (this->*handler)(c);
    return check(c, false, "a known command", inQuotes(c.verb));
}

bool ScriptDriver::check(const ScriptCommand& c, bool ok, const std::string& expected,
                         const std::string& found) {
    if (ok) {
        ++passed;
        return true;
    }
    ++failed;
    out << file << ":" << c.line << ": expected " << expected << ", found " << found << std::endl;
    return true;
}

bool ScriptDriver::frames(long count) {
    for (long i = 0; i < count; ++i) {
        if (!frontEnd.frame(step)) {
            windowClosed = true;
            return false;
        }
        if (sweep)
            failed += sweep->report(runtime, out, file + ":" + std::to_string(line));
    }
    return true;
}

bool ScriptDriver::waitUntil(const ScriptCommand& c, const std::function<bool()>& done,
                             double timeout, const std::string& expected,
                             const std::function<std::string()>& found) {
    const long limit = framesFor(timeout);
    for (long i = 0; !done(); ++i) {
        if (i >= limit) {
            check(c, false, expected + " within " + number(timeout) + " s", found());
            return false; // a wait that times out ends the script
        }
        if (!frames(1))
            return false;
    }
    ++passed;
    return true;
}

bool ScriptDriver::refuseWhileAdOpen(const ScriptCommand& c, const std::string& name) {
    // A screen drawn over the game (an ad, the play-games screens) takes the input while open.
    if (!runtime.suspended() || name == "AdClose" ||
        !UiQuery::activeNamed<Widget>(runtime, name).empty())
        return false;
    check(c, false, inQuotes(name) + " to be reachable", "ad open");
    return true;
}

bool ScriptDriver::cmdWait(const ScriptCommand& c) {
    return frames(framesFor(c.numbers[0]));
}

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
        c, [&] { return runtime.activeSceneName() == name; }, timeout, "scene " + inQuotes(name),
        [&] { return "scene " + inQuotes(runtime.activeSceneName()); });
}

bool ScriptDriver::cmdWaitActive(const ScriptCommand& c) {
    const std::string& name = c.words[0];
    const double timeout = c.hasOptional ? c.numbers[0] : defaultTimeout;
    return waitUntil(
        c, [&] { return runtime.findByName(name) != nullptr; }, timeout, inQuotes(name) + " active",
        [] { return std::string("it inactive or missing"); });
}

namespace {
// The one active, pressable button of that name, or an explanation of why there is none.
Button* onlyButton(const Runtime& runtime, const std::string& name, std::string& why) {
    const std::vector<Button*> found = UiQuery::pressableButtons(runtime, name);
    if (found.size() == 1)
        return found.front();
    why = found.empty() ? "no active pressable button " + inQuotes(name)
                        : std::to_string(found.size()) + " active buttons named " + inQuotes(name);
    return nullptr;
}
} // namespace

bool ScriptDriver::cmdPress(const ScriptCommand& c) {
    const std::string& name = c.words[0];
    if (refuseWhileAdOpen(c, name))
        return true;
    std::string why;
    Button* button = onlyButton(runtime, name, why);
    if (!check(c, button != nullptr, "one active button " + inQuotes(name), why) || !button)
        return true;
    Ref<Button> ref(button);
    runtime.queueInput([ref] {
        if (Button* b = ref.get())
            b->click();
    });
    return frames(1);
}

bool ScriptDriver::cmdHold(const ScriptCommand& c) {
    const std::string& name = c.words[0];
    if (refuseWhileAdOpen(c, name))
        return true;
    std::string why;
    Button* button = onlyButton(runtime, name, why);
    check(c, button != nullptr, "one active button " + inQuotes(name), why);
    if (!button)
        return true;
    Ref<Button> ref(button);
    runtime.queueInput([ref] {
        if (Button* b = ref.get())
            b->pointerDown();
    });
    return frames(1);
}

bool ScriptDriver::cmdRelease(const ScriptCommand& c) {
    const std::string& name = c.words[0];
    if (refuseWhileAdOpen(c, name))
        return true;
    const std::vector<Button*> found = UiQuery::activeNamed<Button>(runtime, name);
    check(c, found.size() == 1, "one active button " + inQuotes(name),
          std::to_string(found.size()) + " of them");
    if (found.size() != 1)
        return true;
    Ref<Button> ref(found.front());
    runtime.queueInput([ref] {
        if (Button* b = ref.get())
            b->pointerUp();
    });
    return frames(1);
}

bool ScriptDriver::cmdType(const ScriptCommand& c) {
    const std::string& name = c.words[0];
    if (refuseWhileAdOpen(c, name))
        return true;
    const std::vector<TextField*> found = UiQuery::activeNamed<TextField>(runtime, name);
    check(c, found.size() == 1, "one active text field " + inQuotes(name),
          std::to_string(found.size()) + " of them");
    if (found.size() != 1)
        return true;
    Ref<TextField> ref(found.front());
    const std::string text = c.words[1];
    runtime.queueInput([ref, text] {
        if (TextField* f = ref.get())
            f->endEdit(text);
    });
    return frames(1);
}

bool ScriptDriver::cmdSlide(const ScriptCommand& c) {
    const std::string& name = c.words[0];
    if (refuseWhileAdOpen(c, name))
        return true;
    const std::vector<Slider*> found = UiQuery::activeNamed<Slider>(runtime, name);
    check(c, found.size() == 1, "one active slider " + inQuotes(name),
          std::to_string(found.size()) + " of them");
    if (found.size() != 1)
        return true;
    Ref<Slider> ref(found.front());
    const float value = static_cast<float>(c.numbers[0]);
    runtime.queueInput([ref, value] {
        if (Slider* s = ref.get())
            s->setValue(value);
    });
    return frames(1);
}

bool ScriptDriver::cmdLoadScene(const ScriptCommand& c) {
    const std::string& name = c.words[0];
    const bool known = runtime.catalogue().find(name) != nullptr;
    check(c, known, "a scene named " + inQuotes(name), "none");
    if (!known)
        return true;
    runtime.loadScene(name);
    return frames(1);
}

bool ScriptDriver::cmdSetInt(const ScriptCommand& c) {
    store.setInt(c.words[0], static_cast<std::int32_t>(c.numbers[0]));
    return true;
}

bool ScriptDriver::cmdSetFloat(const ScriptCommand& c) {
    // A double past the float range has no float to convert to; it is stored as the infinity
    // that a float overflowing there becomes.
    const double v = c.numbers[0];
    constexpr double top = std::numeric_limits<float>::max();
    const float value = std::isnan(v) || std::fabs(v) <= top ? static_cast<float>(v)
                        : v > 0 ? std::numeric_limits<float>::infinity()
                                : -std::numeric_limits<float>::infinity();
    store.setFloat(c.words[0], value);
    return true;
}

bool ScriptDriver::cmdSetText(const ScriptCommand& c) {
    store.setText(c.words[0], c.words[1]);
    return true;
}

bool ScriptDriver::cmdExpectInt(const ScriptCommand& c) {
    const auto want = static_cast<std::int32_t>(c.numbers[0]);
    const std::int32_t got = store.getInt(c.words[0]);
    return check(c, got == want, c.words[0] + " = " + std::to_string(want),
                 describeValue(store, c.words[0]));
}

bool ScriptDriver::cmdExpectFloat(const ScriptCommand& c) {
    const float got = store.getFloat(c.words[0]);
    return check(c, sameFloat(got, c.numbers[0]), c.words[0] + " = " + number(c.numbers[0]),
                 describeValue(store, c.words[0]));
}

bool ScriptDriver::cmdExpectText(const ScriptCommand& c) {
    const std::string got = store.getText(c.words[0]);
    return check(c, got == c.words[1], c.words[0] + " = " + inQuotes(c.words[1]),
                 describeValue(store, c.words[0]));
}

bool ScriptDriver::cmdExpectMissing(const ScriptCommand& c) {
    return check(c, !store.hasKey(c.words[0]), c.words[0] + " missing",
                 describeValue(store, c.words[0]));
}

bool ScriptDriver::cmdPrintMemory(const ScriptCommand&) {
    // The kernel's own figures for this process: resident now, and the most it has been.
    std::ifstream status("/proc/self/status");
    std::string line;
    std::string rss = "unknown";
    std::string peak = "unknown";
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
    out << "memory: rss " << rss << " kB, peak " << peak << " kB" << std::endl;
    return true;
}

bool ScriptDriver::cmdPrintTime(const ScriptCommand&) {
    // Game time as the frames count it (unscaled); a long scripted run reports how much it played.
    const Clock& clock = runtime.clock();
    out << "time: " << static_cast<long long>(clock.realTime()) << " s, " << clock.frameCount()
        << " frames" << std::endl;
    return true;
}

bool ScriptDriver::cmdPrint(const ScriptCommand& c) {
    const std::string& key = c.words[0];
    KeyValueStore::Type type;
    out << key << " = ";
    if (!store.typeOf(key, type))
        out << "(missing)";
    else if (type == KeyValueStore::Type::Int)
        out << store.getInt(key);
    else if (type == KeyValueStore::Type::Float)
        out << number(store.getFloat(key));
    else
        out << store.getText(key);
    out << std::endl;
    return true;
}

bool ScriptDriver::cmdExpectScene(const ScriptCommand& c) {
    return check(c, runtime.activeSceneName() == c.words[0], "scene " + inQuotes(c.words[0]),
                 "scene " + inQuotes(runtime.activeSceneName()));
}

bool ScriptDriver::cmdExpectActive(const ScriptCommand& c) {
    return check(c, runtime.findByName(c.words[0]) != nullptr, inQuotes(c.words[0]) + " active",
                 "it inactive or missing");
}

bool ScriptDriver::cmdExpectInactive(const ScriptCommand& c) {
    const std::string& name = c.words[0];
    bool exists = false;
    runtime.forEachObject([&](SceneObject& o) { exists = exists || o.name() == name; });
    if (!exists)
        return check(c, false, inQuotes(name) + " inactive", "no object of that name");
    return check(c, runtime.findByName(name) == nullptr, inQuotes(name) + " inactive", "it active");
}

bool ScriptDriver::cmdExpectLabel(const ScriptCommand& c) {
    const std::vector<Label*> found = UiQuery::activeNamed<Label>(runtime, c.words[0]);
    if (found.size() != 1)
        return check(c, false, "one active label " + inQuotes(c.words[0]),
                     std::to_string(found.size()) + " of them");
    return check(c, found.front()->text == c.words[1],
                 "label " + inQuotes(c.words[0]) + " reading " + inQuotes(c.words[1]),
                 inQuotes(found.front()->text));
}

bool ScriptDriver::cmdExpectTimescale(const ScriptCommand& c) {
    const float got = runtime.clock().timeScale();
    return check(c, sameFloat(got, c.numbers[0]), "time scale " + number(c.numbers[0]),
                 number(got));
}

namespace {
// The player's car, or an explanation of why there is none.
VehicleController* playerCar(const Runtime& runtime, std::string& why) {
    VehicleController* car = VehicleController::findPlayer(runtime);
    if (!car)
        why = "none";
    return car;
}

const std::string carWanted = "a car tagged \"Player\" with a vehicle controller";
} // namespace

bool ScriptDriver::cmdDrive(const ScriptCommand& c) {
    std::string why;
    VehicleController* car = playerCar(runtime, why);
    if (!check(c, car != nullptr, carWanted, why) || !car)
        return true;
    Autopilot* pilot = car->object().get<Autopilot>();
    if (c.words[0] == "off") {
        if (pilot)
            pilot->setEnabled(false);
        car->releaseInput(InputSource::Script);
        return true;
    }
    if (!check(c, pilot != nullptr, "an autopilot on the player's car", "none") || !pilot)
        return true;
    car->releaseInput(InputSource::Script);
    pilot->setEnabled(true);
    car->takeInput(InputSource::Autopilot);
    return true;
}

bool ScriptDriver::cmdInput(const ScriptCommand& c) {
    const std::string& control = c.words[0];
    const double value = c.numbers[0];
    const double low = control == "steer" ? -1.0 : 0.0;
    const bool inRange = value >= low && value <= 1.0;
    check(c, inRange, control + " from " + number(low) + " to 1", number(value));
    if (!inRange)
        return true;
    std::string why;
    VehicleController* car = playerCar(runtime, why);
    if (!check(c, car != nullptr, carWanted, why) || !car)
        return true;
    // Driving by hand takes the car from the autopilot and the player's controls alike.
    if (Autopilot* pilot = car->object().get<Autopilot>())
        pilot->setEnabled(false);
    car->takeInput(InputSource::Script);
    const auto v = static_cast<float>(value);
    if (control == "throttle")
        car->input.throttle = v;
    else if (control == "brake")
        car->input.brake = v;
    else
        car->input.steer = v;
    return true;
}

bool ScriptDriver::cmdAds(const ScriptCommand& c) {
    const bool ok = ads.setAnswer && ads.setAnswer(c.words[0], c.words[1]);
    return check(c, ok, "a simulated network " + inQuotes(c.words[0]), "none");
}

bool ScriptDriver::cmdExpectAd(const ScriptCommand& c) {
    std::optional<int> last;
    if (ads.takeLastRequest)
        last = ads.takeLastRequest();
    const bool had = last.has_value();
    const int sequence = last.value_or(-1);
    const std::string found = had ? "sequence " + std::to_string(sequence) : "no request";
    if (c.numbers.empty())
        return check(c, !had, "no ad request", found);
    const int want = static_cast<int>(c.numbers[0]);
    return check(c, had && sequence == want, "sequence " + std::to_string(want), found);
}

bool ScriptDriver::cmdReward(const ScriptCommand& c) {
    const bool ok = ads.setRewardedEnding && ads.setRewardedEnding(c.words[0], c.words[1]);
    return check(c, ok, "a simulated network with rewarded videos " + inQuotes(c.words[0]), "none");
}

bool ScriptDriver::cmdScreenshot(const ScriptCommand& c) {
    return check(c, frontEnd.screenshot(c.words[0]), "a screenshot in " + inQuotes(c.words[0]),
                 "none written (headless, or the file could not be written)");
}

namespace {
const std::string noPlayGames = "the local play-games service";
} // namespace

bool ScriptDriver::cmdSignin(const ScriptCommand& c) {
    LocalPlayGames* games = runtime.service<LocalPlayGames>();
    if (check(c, games != nullptr, noPlayGames, "none") && games)
        games->answerNextSignin(c.words[0] == "ok");
    return true;
}

bool ScriptDriver::cmdExpectAchievement(const ScriptCommand& c) {
    LocalPlayGames* games = runtime.service<LocalPlayGames>();
    if (!check(c, games != nullptr, noPlayGames, "none") || !games)
        return true;
    const int number = static_cast<int>(c.numbers[0]);
    const int known = static_cast<int>(games->catalogue().achievements.size());
    if (!check(c, number >= 1 && number <= known,
               "an achievement number from 1 to " + std::to_string(known), std::to_string(number)))
        return true;
    return check(c, games->achievementUnlocked(number),
                 "achievement " + std::to_string(number) + " unlocked", "it locked");
}

bool ScriptDriver::cmdExpectLeaderboard(const ScriptCommand& c) {
    LocalPlayGames* games = runtime.service<LocalPlayGames>();
    if (!check(c, games != nullptr, noPlayGames, "none") || !games)
        return true;
    const auto want = static_cast<std::int64_t>(c.numbers[0]);
    const std::optional<std::int64_t> best = games->bestScore();
    return check(c, best == want, "best score " + std::to_string(want),
                 best ? "best score " + std::to_string(*best) : "no score posted");
}

bool ScriptDriver::cmdPick(const ScriptCommand& c) {
    const std::string& name = c.words[0];
    if (refuseWhileAdOpen(c, name))
        return true;
    Color32 color;
    const std::string& code = c.words[1];
    const bool valid = code.size() == 6 && hexColorGetter::HexToColor(code, color);
    if (!check(c, valid, "a colour RRGGBB", inQuotes(code)) || !valid)
        return true;
    const std::vector<ColorPicker*> found = UiQuery::activeNamed<ColorPicker>(runtime, name);
    check(c, found.size() == 1, "one active colour picker " + inQuotes(name),
          std::to_string(found.size()) + " of them");
    if (found.size() != 1)
        return true;
    Ref<ColorPicker> ref(found.front());
    runtime.queueInput([ref, color] {
        if (ColorPicker* p = ref.get())
            p->setColor(color.toUi());
    });
    return frames(1);
}

// A one-finger horizontal drag of DX reference pixels from the middle of the screen: down,
// moved, up, then a frame for the finger to go. Each step lands at the start of its own frame
// and is latched there, so that frame's scripts see it whether or not the front end latches the
// pointer itself.
bool ScriptDriver::cmdDrag(const ScriptCommand& c) {
    if (refuseWhileAdOpen(c, "drag"))
        return true;
    PointerInput* pointer = runtime.service<PointerInput>();
    if (!check(c, pointer != nullptr, "the pointer input", "none") || !pointer)
        return true;
    constexpr std::int64_t finger = 1 << 20; // none of the window's own fingers
    const glm::vec2 from{Widget::referenceWidth / 2.0f, Widget::referenceHeight / 2.0f};
    const glm::vec2 to = from + glm::vec2(static_cast<float>(c.numbers[0]), 0.0f);
    const std::function<void(PointerInput&)> steps[] = {
        [from](PointerInput& p) { p.press(finger, from); },
        [to](PointerInput& p) { p.move(finger, to); },
        [to](PointerInput& p) { p.release(finger, to); },
        [](PointerInput&) {},
    };
    for (const auto& step : steps) {
        runtime.queueInput([pointer, step] {
            step(*pointer);
            pointer->latch();
        });
        if (!frames(1))
            return false;
    }
    return true;
}

} // namespace rr
