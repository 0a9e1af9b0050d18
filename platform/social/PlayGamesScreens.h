#pragma once

#include "platform/social/PlayGamesPlatform.h"
#include "platform/social/PlayGamesScreen.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rr {

class Scene;

// Lays out the play-games screens in the overlay layer, in the 1280x720 reference frame. Each
// returns the screen's script; the buttons are named so that the player, the script driver and
// tests reach them alike: "PlayGamesClose" on every screen, "PlayGamesSignin" and
// "PlayGamesCancel" on the prompt.
class PlayGamesScreens {
  public:
    struct AchievementRow {
        std::string name;
        bool unlocked = false;
    };

    static PlayGamesScreen& signinPrompt(Scene& overlay, PlayGamesScreen::Closed closed);
    static PlayGamesScreen& leaderboard(Scene& overlay, const std::string& name, bool signedIn,
                                        std::optional<std::int64_t> best);
    static PlayGamesScreen& achievements(Scene& overlay, const std::vector<AchievementRow>& rows,
                                         bool signedIn);
    // A pop-up line at the top or the bottom of the screen for a few seconds.
    static void toast(Scene& overlay, const std::string& text, PopupGravity gravity);
};

} // namespace rr
