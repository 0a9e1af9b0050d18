#pragma once

#include "platform/ui/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace rr {

// A pressable control. Handlers are bound by the scene set-up; the player, the script driver
// and tests all go through click(), pointerDown() and pointerUp().
class Button : public Widget {
  public:
    using Handler = std::function<void()>;

    std::string caption;
    // An icon (IconNames) drawn on the face in the caption's ink, left of the caption when both
    // are set; empty for none.
    std::string picture;
    UiColor color{0.2f, 0.45f, 0.85f, 1.0f};
    bool interactable = true;
    // The screen's way back (its back, close or pause button): Esc and a pad's Start press the
    // topmost such button that a player could press, and nothing when none is reachable.
    bool back = false;

    void onClick(Handler handler) { clickHandlers.push_back(std::move(handler)); }
    void onPointerDown(Handler handler) { downHandlers.push_back(std::move(handler)); }
    void onPointerUp(Handler handler) { upHandlers.push_back(std::move(handler)); }

    // Active, enabled and interactable.
    bool pressable() const { return interactable && isActiveAndEnabled(); }
    bool held() const { return isHeld; }
    // Each returns false, doing nothing, when the button is not pressable.
    bool click();
    bool pointerDown();
    bool pointerUp();

  private:
    static void run(const std::vector<Handler>& handlers);
    std::vector<Handler> clickHandlers;
    std::vector<Handler> downHandlers;
    std::vector<Handler> upHandlers;
    bool isHeld = false;
};

} // namespace rr
