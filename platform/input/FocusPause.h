#pragma once

#include "platform/runtime/Ref.h"

#include <functional>
#include <memory>
#include <vector>

namespace rr {

// Tells the game that the player has stepped away mid-play: the window lost focus (another
// window came up, the phone went to its home screen) or the game controller in use was
// unplugged. A race listens and pauses as its pause button would. The window calls trigger()
// through the runtime's input queue, so listeners run at the start of a frame like any input.
class FocusPause {
  public:
    enum class Reason { FocusLost, GamepadRemoved };
    using Listener = std::function<void(Reason)>;

    // Listens for as long as `owner` (a script, usually) lives, or until forget(owner).
    void listen(const Trackable& owner, Listener listener);
    void forget(const Trackable& owner);
    // Calls every live listener once. A listener may listen or forget meanwhile: the ones it
    // adds wait for the next trigger, the ones it removes are not called.
    void trigger(Reason reason);
    // Listeners whose owners still live.
    std::size_t listeners() const;

  private:
    struct Entry {
        const Trackable* owner;
        std::weak_ptr<const void> life;
        Listener listener;
        int id;
    };
    std::vector<Entry> entries;
    int nextId = 0;
};

} // namespace rr
