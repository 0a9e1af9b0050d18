/*
 * Holds the table of keys and pad buttons per action and keeps each input on one action at most.
 * Presses arrive through offerKey and offerPad, which pass them to bindKey and bindPad while a
 * page is listening; these take the input from its former action, record the outcome, and then
 * count and save the change. The file is read back through parse, which accepts a whole valid
 * table or nothing. Saving does nothing until attach has given a path.
 */
#include "platform/input/ControlBindings.h"

#include "platform/app/TextFile.h"

#include "platform/app/Log.h"
#include "platform/input/InputNames.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace rr {

namespace fs = std::filesystem;

namespace {
struct ActionInfo {
    std::string_view field;
    std::string_view title;
};

// Indexed by the action's enum value, so the rows must stay in the order of ControlAction. The
// field names are also the file's format: renaming one makes existing files fail to parse.
constexpr std::array<ActionInfo, ControlBindings::actionCount> infos{{
    {"throttle", "Throttle"},
    {"brake", "Brake"},
    {"steerLeft", "Steer left"},
    {"steerRight", "Steer right"},
    {"nitro", "Nitro"},
    {"back", "Pause / back"},
}};

std::size_t indexOf(ControlAction action) {
    return static_cast<std::size_t>(action);
}

// The index is not checked here; callers must pass a button below GamepadButton::Count, as bindPad
// makes sure of.
std::string padName(GamepadButton button) {
    return InputNames::padButtons()[static_cast<std::size_t>(button)];
}

// Used for both presses and the file, so an edited file cannot bind the reserved key either.
bool bindableKey(std::string_view key) {
    return InputNames::isKey(key) && key != ControlBindings::reservedKey;
}

// One action's entry: {"keys": [...], "pad": "a" | null}, nothing else. Keys and buttons seen
// in earlier entries make a repeat a fault: the game never writes one twice.
std::optional<ControlBindings::Binding> parseBinding(const nlohmann::json& entry,
                                                     std::set<std::string>& keysSeen,
                                                     std::set<GamepadButton>& padsSeen) {
    // Two fields in all, with both names present, leaves no room for an unknown one.
    if (!entry.is_object() || entry.size() != 2 || !entry.contains("keys") ||
        !entry.contains("pad"))
        return std::nullopt;
    const nlohmann::json& keys = entry["keys"];
    if (!keys.is_array() || keys.size() > ControlBindings::keySlots)
        return std::nullopt;
    ControlBindings::Binding binding;
    for (const nlohmann::json& key : keys) {
        // The type is tested first because get() throws on anything but a string. insert() reports
        // false for a key already seen, whether in this entry or an earlier one.
        if (!key.is_string() || !bindableKey(key.get<std::string>()) ||
            !keysSeen.insert(key.get<std::string>()).second)
            return std::nullopt;
        binding.keys.push_back(key.get<std::string>());
    }
    const nlohmann::json& pad = entry["pad"];
    if (pad.is_null())
        return binding;
    if (!pad.is_string())
        return std::nullopt;
    binding.pad = InputNames::padButton(pad.get<std::string>());
    if (!binding.pad || !padsSeen.insert(*binding.pad).second)
        return std::nullopt;
    return binding;
}
} // namespace

// Leaves the path empty, so a new object is never written to disk until it is attached.
ControlBindings::ControlBindings() {
    using B = GamepadButton;
    bound[indexOf(ControlAction::Throttle)] = {{"Up", "W"}, B::DpadUp};
    bound[indexOf(ControlAction::Brake)] = {{"Down", "S"}, B::DpadDown};
    bound[indexOf(ControlAction::SteerLeft)] = {{"Left", "A"}, B::DpadLeft};
    bound[indexOf(ControlAction::SteerRight)] = {{"Right", "D"}, B::DpadRight};
    bound[indexOf(ControlAction::Nitro)] = {{"Space"}, B::South};
    bound[indexOf(ControlAction::Back)] = {{"Escape"}, B::Start};
}

// This order is also the order of the fields in the saved file.
const std::array<ControlAction, ControlBindings::actionCount>& ControlBindings::actions() {
    static const std::array<ControlAction, actionCount> all{
        ControlAction::Throttle,   ControlAction::Brake, ControlAction::SteerLeft,
        ControlAction::SteerRight, ControlAction::Nitro, ControlAction::Back};
    return all;
}

std::string_view ControlBindings::fieldName(ControlAction action) {
    // at() throws for ControlAction::Count, which has no row.
    return infos.at(indexOf(action)).field;
}

std::string_view ControlBindings::title(ControlAction action) {
    return infos.at(indexOf(action)).title;
}

const ControlBindings& ControlBindings::defaults() {
    static const ControlBindings standard;
    return standard;
}

const ControlBindings::Binding& ControlBindings::of(ControlAction action) const {
    return bound.at(indexOf(action));
}

ControlBindings::Binding& ControlBindings::slotOf(ControlAction action) {
    return bound.at(indexOf(action));
}

bool ControlBindings::keyDoes(std::string_view key, ControlAction action) const {
    const std::vector<std::string>& keys = of(action).keys;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool ControlBindings::padDoes(GamepadButton button, ControlAction action) const {
    // An action without a pad button compares unequal to every button.
    return of(action).pad == button;
}

// Can stop at the first find, since a key is on one action at most. The remaining key moves up:
// taking "Up" from {"Up", "W"} leaves "W" in slot 0.
std::optional<ControlAction> ControlBindings::takeKeyAway(std::string_view key) {
    for (ControlAction action : actions()) {
        std::vector<std::string>& keys = slotOf(action).keys;
        if (auto it = std::find(keys.begin(), keys.end(), key); it != keys.end()) {
            keys.erase(it);
            return action;
        }
    }
    return std::nullopt;
}

std::optional<ControlAction> ControlBindings::takePadAway(GamepadButton button) {
    for (ControlAction action : actions())
        if (slotOf(action).pad == button) {
            slotOf(action).pad.reset();
            return action;
        }
    return std::nullopt;
}

ControlBindings::Outcome ControlBindings::bindKey(ControlAction action, std::size_t slot,
                                                  std::string_view key) {
    Outcome outcome{action, std::string(key), std::nullopt, std::nullopt, false};
    if (!bindableKey(key) || slot >= keySlots) {
        outcome.refused = true;
        last = outcome;
        // A refusal changes no binding, so nothing is saved, but it is counted so that the page
        // redraws and can show it.
        ++changes;
        return outcome;
    }
    std::vector<std::string>& keys = slotOf(action).keys;
    const auto own = std::find(keys.begin(), keys.end(), key);
    // Handled apart from takeKeyAway, which would remove the key from this very action and report
    // a move. Putting "W" into slot 0 of {"Up", "W"} gives {"W", "Up"}; a slot past the end
    // changes nothing.
    if (own != keys.end()) {
        // The action's other slot: the two keys change places.
        if (slot < keys.size())
            std::iter_swap(own, keys.begin() + static_cast<std::ptrdiff_t>(slot));
    } else {
        // The key is not in this action here, so only another action's list can shrink and `keys`
        // stays as it was. A key overwritten in the slot below ends up bound to nothing.
        outcome.movedFrom = takeKeyAway(key);
        // The slots close up when a key leaves, so a slot past the end adds one.
        if (slot < keys.size())
            keys[slot] = std::string(key);
        else
            keys.push_back(std::string(key));
    }
    last = outcome;
    changed();
    return outcome;
}

ControlBindings::Outcome ControlBindings::bindPad(ControlAction action, GamepadButton button) {
    // Only the standard controller's buttons have a name to remember.
    if (static_cast<std::size_t>(button) >= static_cast<std::size_t>(GamepadButton::Count)) {
        last = Outcome{action, "", std::nullopt, std::nullopt, true};
        ++changes;
        return *last;
    }
    Outcome outcome{action, padName(button), button, std::nullopt, false};
    // Skipped when the button is already here, or takePadAway would name this same action as the
    // one it moved from.
    if (slotOf(action).pad != button) {
        const std::optional<ControlAction> from = takePadAway(button);
        outcome.movedFrom = from;
        slotOf(action).pad = button;
    }
    last = outcome;
    changed();
    return outcome;
}

void ControlBindings::reset() {
    // Copies only the bindings: the path and the change count must survive, so that the defaults
    // are saved to the attached file and the revision never goes back.
    bound = defaults().bound;
    listening.reset();
    last.reset();
    changed();
}

void ControlBindings::listen(ControlAction action, std::size_t slot) {
    // Any slot from padSlot up means the pad button, so slot 5 is stored as 2. The change is
    // counted for the page but not saved, as no binding has moved yet.
    listening = Listening{action, std::min(slot, padSlot)};
    ++changes;
}

std::optional<ControlAction> ControlBindings::listeningFor() const {
    return listening ? std::optional(listening->action) : std::nullopt;
}

std::optional<std::size_t> ControlBindings::listeningSlot() const {
    return listening ? std::optional(listening->slot) : std::nullopt;
}

bool ControlBindings::offerKey(std::string_view key) {
    // While a pad button is awaited, keys are not taken and go on to their usual use.
    if (!listening || listening->slot == padSlot)
        return false;
    // F11 keeps toggling full screen: the page says so and goes on listening.
    const Listening target = *listening;
    if (key != reservedKey)
        listening.reset();
    // Works from the copy, since listening may be cleared by now. For the reserved key this only
    // records the refusal, and the false returned below lets the key do its normal job.
    bindKey(target.action, target.slot, key);
    return key != reservedKey;
}

bool ControlBindings::offerPad(GamepadButton button) {
    if (!listening || listening->slot != padSlot)
        return false;
    const ControlAction action = listening->action;
    listening.reset();
    bindPad(action, button);
    return true;
}

// Every change to the bindings made by the player ends here, after `last` is set, so the count and
// the file move together.
void ControlBindings::changed() {
    ++changes;
    save();
}

fs::path ControlBindings::defaultFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask, and HOME is
    // tried instead.
    if (config && *config == '/')
        return fs::path(config) / "ramprush" / "controls.json";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return fs::path(home) / ".config" / "ramprush" / "controls.json";
    return {};
}

std::optional<ControlBindings> ControlBindings::parse(std::string_view text) {
    // The false turns exceptions off: broken text comes back as a discarded value, tested next.
    // The exact field count, with each action's field required below, shuts out unknown fields.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || doc.size() != actionCount)
        return std::nullopt;
    ControlBindings parsed;
    std::set<std::string> keysSeen;
    std::set<GamepadButton> padsSeen;
    for (ControlAction action : actions()) {
        const std::string field(fieldName(action));
        if (!doc.contains(field))
            return std::nullopt;
        // The two sets are shared by all the actions, which is how a key used under both throttle
        // and brake is caught.
        std::optional<Binding> binding = parseBinding(doc[field], keysSeen, padsSeen);
        if (!binding)
            return std::nullopt;
        parsed.slotOf(action) = std::move(*binding);
    }
    return parsed;
}

std::string ControlBindings::serialise() const {
    // The ordered kind keeps fields as inserted; the plain json type would sort them by name.
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (ControlAction action : actions()) {
        const Binding& binding = of(action);
        nlohmann::ordered_json pad = nullptr;
        if (binding.pad)
            pad = padName(*binding.pad);
        // An action without a button is written as "pad": null, since parseBinding requires the
        // field to be there.
        doc[std::string(fieldName(action))] = {{"keys", binding.keys}, {"pad", pad}};
    }
    return doc.dump(2) + "\n";
}

void ControlBindings::attach(const fs::path& file) {
    // Set before the file is opened, so that with no file yet the first change creates it.
    path = file;
    if (path.empty())
        return;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    std::ostringstream text;
    text << in.rdbuf();
    if (std::optional<ControlBindings> loaded = parse(text.str())) {
        // Takes the bindings alone; assigning the whole object would wipe the path just set. There
        // is nothing to save, as the file already holds them.
        bound = loaded->bound;
        ++changes;
        return;
    }
    in.close();
    bound = defaults().bound;
    ++changes;
    // Kept for the player to look at; the next change writes a fresh file in its place.
    std::error_code ec;
    const fs::path aside = TextFile::asideName(path);
    // With an error code the rename reports failure instead of throwing. The defaults are in use
    // either way, and a file that could not be moved is overwritten by the next save.
    fs::rename(path, aside, ec);
    if (ec)
        Log::warn(path.string(), ": not usable controls; using the default keys (", ec.message(),
                  ")");
    else
        Log::warn(path.string(), ": not usable controls; kept as ", aside.string(),
                  " and using the default keys");
}

void ControlBindings::save() const {
    if (path.empty())
        return;
    std::error_code ec;
    // The error is not looked at here: without the folder, the write below fails and gives the
    // warning.
    fs::create_directories(path.parent_path(), ec);
    // Written beside the target and then renamed over it, so a reader finds the old file or the
    // new one, never half of one. The process id keeps two running games from sharing a temporary
    // file.
    const fs::path temporary = path.string() + ".tmp" + std::to_string(::getpid());
    if (!TextFile::writeSynced(temporary, serialise()) ||
        std::rename(temporary.c_str(), path.c_str()) != 0) {
        Log::warn("cannot remember the controls in ", path.string(), ": ", std::strerror(errno));
        // The bindings in memory stay as they are, and the next change tries to save again.
        fs::remove(temporary, ec);
    }
}

} // namespace rr
