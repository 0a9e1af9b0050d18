#pragma once

#include "platform/runtime/Script.h"

#include <functional>

namespace rr {

// The script of a play-games screen drawn over the game (sign-in prompt, leaderboard,
// achievements). Like the services' own activities on a phone, it pauses the game while it is
// open: only the overlay layer runs and takes input. Closing removes its object; `closed` is
// told once, with whether the player confirmed (the prompt's "Sign in") or left.
class PlayGamesScreen : public Script {
  public:
    using Closed = std::function<void(bool confirmed)>;

    explicit PlayGamesScreen(Closed closed = {}) : closed(std::move(closed)) {}

    void confirm() { end(true); }
    void close() { end(false); }
    bool ended() const { return done; }

    void onCreate() override;
    void onDestroy() override;

  private:
    void end(bool confirmed);

    Closed closed;
    bool done = false;
};

} // namespace rr
