#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace rr {

// Where the play-games pop-ups (sign-in banner, unlock toasts) sit on the screen.
enum class PopupGravity { Top, Bottom };

// The play-games side of the engine's social interface: what the game asks of the online
// services. Every answer comes back through a callback on the game thread, never inside the
// call that asked for it, so a caller sees the same order as with a real network.
class PlayGamesPlatform {
  public:
    using Answer = std::function<void(bool success)>;

    virtual ~PlayGamesPlatform() = default;

    // Makes play games the social platform behind the interface.
    virtual void activate() = 0;
    // Asks the local user to sign in; the answer tells whether they are signed in.
    virtual void authenticate(Answer answer) = 0;
    virtual bool authenticated() const = 0;
    virtual void setGravity(PopupGravity gravity) = 0;
    // Posts a score to a leaderboard; rejected (false) while nobody is signed in.
    virtual void reportScore(std::int64_t score, const std::string& leaderboardId,
                             Answer answer) = 0;
    // Reports an achievement's progress in percent (100 unlocks it); rejected while signed out.
    virtual void reportProgress(const std::string& achievementId, double progress,
                                Answer answer) = 0;
    virtual void showLeaderboard(const std::string& leaderboardId) = 0;
    virtual void showAchievements() = 0;
};

} // namespace rr
