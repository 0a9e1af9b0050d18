#pragma once

#include "platform/input/Gamepads.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

// What a key or pad button can be bound to.
enum class ControlAction { Throttle, Brake, SteerLeft, SteerRight, Nitro, Back, Count };

// Which keys and pad buttons do what: up to two keys and one pad button per action, each key
// and each button on one action at most, so a rebound key moves instead of doing two things.
// The pad's triggers and left stick always drive; only its buttons are bound here.
//
// Remembered in a file of its own beside the display settings (controls.json), rewritten
// whole after every change; a file that is damaged or edited into something the game would
// not write is kept aside as "<file>.damaged" (one warning line) and the defaults take over.
// Without a file the bindings last for the run.
//
// A settings page asks for the next key or button with listen(); PlayerInput hands every key
// and button press to offerKey / offerPad first, and while listening the press binds instead
// of playing. Each change counts up revision(), so a page redraws only when something moved.
class ControlBindings {
  public:
    static constexpr std::size_t actionCount = static_cast<std::size_t>(ControlAction::Count);
    static constexpr std::size_t keySlots = 2;
    // The slot listen() takes for the pad button.
    static constexpr std::size_t padSlot = keySlots;
    // Full screen is not for binding: it must always be there to get out of full screen.
    static constexpr std::string_view reservedKey = "F11";

    struct Binding {
        std::vector<std::string> keys; // at most keySlots, first slot first
        std::optional<GamepadButton> pad;
        bool operator==(const Binding&) const = default;
    };

    // What the last bind did, for the page to say.
    struct Outcome {
        ControlAction action = ControlAction::Throttle;
        std::string input;                      // the key or pad button's name
        std::optional<GamepadButton> button;    // set for a pad button
        std::optional<ControlAction> movedFrom; // it was bound to this action before
        bool refused = false;                   // F11
    };

    ControlBindings();

    static const std::array<ControlAction, actionCount>& actions();
    // "throttle", "steerLeft": the action's field in the file.
    static std::string_view fieldName(ControlAction action);
    // "Throttle", "Steer left": how the page names it.
    static std::string_view title(ControlAction action);
    static const ControlBindings& defaults();

    const Binding& of(ControlAction action) const;
    bool keyDoes(std::string_view key, ControlAction action) const;
    bool padDoes(GamepadButton button, ControlAction action) const;
    bool operator==(const ControlBindings& other) const { return bound == other.bound; }

    // Binds `key` to the action's key slot (a slot past its keys adds one), moving it off
    // whatever it did before; slot is padSlot for a pad button.
    Outcome bindKey(ControlAction action, std::size_t slot, std::string_view key);
    Outcome bindPad(ControlAction action, GamepadButton button);
    void reset();

    // The next key or pad button pressed binds to `slot` of `action` (padSlot: a pad button;
    // a key slot takes keys only and the pad slot buttons only).
    void listen(ControlAction action, std::size_t slot);
    void stopListening() { listening.reset(); }
    bool isListening() const { return listening.has_value(); }
    std::optional<ControlAction> listeningFor() const;
    std::optional<std::size_t> listeningSlot() const;
    // A key or button was pressed: true when it was taken for a binding (it then does nothing
    // else).
    bool offerKey(std::string_view key);
    bool offerPad(GamepadButton button);
    const std::optional<Outcome>& lastOutcome() const { return last; }
    std::uint64_t revision() const { return changes; }

    // Loads `file` and remembers every later change there; an empty path keeps the bindings for
    // this run. A missing file is the defaults, quietly.
    void attach(const std::filesystem::path& file);
    const std::filesystem::path& file() const { return path; }
    // controls.json in the folder of the display settings; empty when there is no such folder.
    static std::filesystem::path defaultFile();
    // The bindings `text` describes; nullopt when it is not what the game writes.
    static std::optional<ControlBindings> parse(std::string_view text);
    std::string serialise() const;

  private:
    struct Listening {
        ControlAction action;
        std::size_t slot;
    };

    Binding& slotOf(ControlAction action);
    std::optional<ControlAction> takeKeyAway(std::string_view key);
    std::optional<ControlAction> takePadAway(GamepadButton button);
    void changed();
    void save() const;

    std::array<Binding, actionCount> bound;
    std::optional<Listening> listening;
    std::optional<Outcome> last;
    std::uint64_t changes = 0;
    std::filesystem::path path;
};

} // namespace rr
