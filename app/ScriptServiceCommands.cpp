/*
 * Looks a verb up in a table and runs its handler against the ad controls or the play-games
 * service. A verb outside the table gives an empty result, which lets the caller try elsewhere.
 * Outcomes go through the shared ScriptReport, and the handlers return true whether or not their
 * check held, so a failure is counted and the script goes on.
 */
#include "app/ScriptServiceCommands.h"

#include "platform/runtime/Runtime.h"
#include "platform/social/LocalPlayGames.h"

#include <utility>
#include <vector>

namespace rr {

namespace {
// Used as the expected text, so a failure reads: expected the local play-games service, found
// none.
const std::string noPlayGames = "the local play-games service";
} // namespace

std::optional<bool> ScriptServiceCommands::run(const ScriptCommand& c) {
    using Command = bool (ScriptServiceCommands::*)(const ScriptCommand&);
    static const std::vector<std::pair<std::string, Command>> table{
        {"ads", &ScriptServiceCommands::setAnswer},
        {"expect-ad", &ScriptServiceCommands::expectAd},
        {"reward", &ScriptServiceCommands::reward},
        {"signin", &ScriptServiceCommands::signin},
        {"expect-achievement", &ScriptServiceCommands::expectAchievement},
        {"expect-leaderboard", &ScriptServiceCommands::expectLeaderboard},
    };
    for (const auto& [verb, command] : table)
        if (verb == c.verb)
            return (this->*command)(c);
    return std::nullopt;
}

bool ScriptServiceCommands::setAnswer(const ScriptCommand& c) {
    // An unset control stops the test before the call, and the command fails as if there were no
    // such network.
    const bool ok = ads.setAnswer && ads.setAnswer(c.words[0], c.words[1]);
    return report.check(c, ok, "a simulated network " + ScriptReport::quoted(c.words[0]), "none");
}

bool ScriptServiceCommands::expectAd(const ScriptCommand& c) {
    std::optional<int> last;
    if (ads.takeLastRequest)
        last = ads.takeLastRequest();
    const bool had = last.has_value();
    // The -1 only fills the variable when there was no request; had is tested as well, so it
    // cannot match a wanted -1.
    const int sequence = last.value_or(-1);
    const std::string found = had ? "sequence " + std::to_string(sequence) : "no request";
    // The parser puts the word none into words, so an empty numbers list means that no ad request
    // is expected.
    if (c.numbers.empty())
        return report.check(c, !had, "no ad request", found);
    const int want = static_cast<int>(c.numbers[0]);
    return report.check(c, had && sequence == want, "sequence " + std::to_string(want), found);
}

bool ScriptServiceCommands::reward(const ScriptCommand& c) {
    const bool ok = ads.setRewardedEnding && ads.setRewardedEnding(c.words[0], c.words[1]);
    return report.check(
        c, ok, "a simulated network with rewarded videos " + ScriptReport::quoted(c.words[0]),
        "none");
}

bool ScriptServiceCommands::signin(const ScriptCommand& c) {
    LocalPlayGames* games = runtime.service<LocalPlayGames>();
    // check returns true even when it records a failure, so the second test of games is what keeps
    // a null pointer from being used.
    if (report.check(c, games != nullptr, noPlayGames, "none") && games)
        games->answerNextSignin(c.words[0] == "ok");
    return true;
}

bool ScriptServiceCommands::expectAchievement(const ScriptCommand& c) {
    LocalPlayGames* games = runtime.service<LocalPlayGames>();
    if (!report.check(c, games != nullptr, noPlayGames, "none") || !games)
        return true;
    const int number = static_cast<int>(c.numbers[0]);
    const int known = static_cast<int>(games->catalogue().achievements.size());
    if (!report.check(c, number >= 1 && number <= known,
                      "an achievement number from 1 to " + std::to_string(known),
                      std::to_string(number)))
        return true;
    return report.check(c, games->achievementUnlocked(number),
                        "achievement " + std::to_string(number) + " unlocked", "it locked");
}

// With the service present this adds two results to the tally, one for finding the service and one
// for the score.
bool ScriptServiceCommands::expectLeaderboard(const ScriptCommand& c) {
    LocalPlayGames* games = runtime.service<LocalPlayGames>();
    if (!report.check(c, games != nullptr, noPlayGames, "none") || !games)
        return true;
    const auto want = static_cast<std::int64_t>(c.numbers[0]);
    const std::optional<std::int64_t> best = games->bestScore();
    // An empty best equals no number, so with no score posted even a wanted 0 fails.
    return report.check(c, best == want, "best score " + std::to_string(want),
                        best ? "best score " + std::to_string(*best) : "no score posted");
}

} // namespace rr
