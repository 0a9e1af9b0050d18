#pragma once

#include "platform/input/ControlBindings.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"

#include <array>
#include <cstdint>
#include <string>

namespace rr {

class Button;
class Label;
class SceneObject;

// The settings' "Controls" page: a row per action with its two keys and its pad button. The
// player chooses one of them and presses the new key or button (the bindings listen for it);
// a key that did something else moves here, and the page says from where. "Reset" brings the
// default keys back. The page follows the runtime's ControlBindings, which the race and free
// drive read, so a change drives at once.
class ControlsPage : public Script {
  public:
    static constexpr std::size_t slotsPerRow = ControlBindings::keySlots + 1;
    using Row = std::array<Ref<Button>, slotsPerRow>;

    Ref<SceneObject> panel;
    std::array<Row, ControlBindings::actionCount> rows;
    Ref<Label> notice;
    Ref<SceneObject> cancelButton;

    // "Bind" + "Throttle" + "Key1" / "Key2" / "Pad": the object name of a slot's button.
    static std::string slotName(ControlAction action, std::size_t slot);
    // How the page names a pad button: "A", "Start", "D-pad up".
    static std::string padTitle(GamepadButton button);

    void Open();
    void Close();
    void Reset();
    void Cancel();
    void choose(ControlAction action, std::size_t slot);

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

  private:
    ControlBindings* bindings() const;
    void refresh();
    std::string caption(const ControlBindings& bound, ControlAction action, std::size_t slot) const;
    std::string noticeText(const ControlBindings& bound) const;

    std::uint64_t shownRevision = 0;
    bool shownOnce = false;
    bool wasReset = false;
};

} // namespace rr
