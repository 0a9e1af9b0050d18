#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace rr {

// What the local play-games service remembers between runs: whether the player's account is
// signed in, the best score of each leaderboard and the progress of each achievement. One small
// SQLite file of its own, beside the progress store. Everything is read into memory at open;
// each change is written through at once in its own transaction (reports are rare), so a crash
// never loses an unlock. Every statement binds its values: ids never become SQL text.
//
// A file that cannot be opened or is damaged is moved aside (".damaged") and a new one started;
// when even that fails the records live in memory for this run. Nothing here throws.
class PlayGamesRecords {
  public:
    static std::unique_ptr<PlayGamesRecords> open(const std::filesystem::path& file);
    static std::unique_ptr<PlayGamesRecords> inMemory();
    ~PlayGamesRecords();
    PlayGamesRecords(const PlayGamesRecords&) = delete;
    PlayGamesRecords& operator=(const PlayGamesRecords&) = delete;

    bool signedIn() const { return account; }
    void setSignedIn(bool on);

    // The best score posted to a leaderboard, if any.
    std::optional<std::int64_t> bestScore(std::string_view leaderboardId) const;
    // Keeps the higher of the stored best and `score`; true when it became the best.
    bool submitScore(std::string_view leaderboardId, std::int64_t score);

    // Progress in percent, 0 when never reported.
    double progress(std::string_view achievementId) const;
    bool unlocked(std::string_view achievementId) const { return progress(achievementId) >= 100.0; }
    // Progress only rises; a value above 100 counts as 100. False for a value that is not a
    // number.
    bool reportProgress(std::string_view achievementId, double percent);

    // Whether the records are on disk (false: memory only, for this run).
    bool persistent() const { return db != nullptr; }

  private:
    enum class Attach { Opened, Damaged, Unavailable };

    PlayGamesRecords() = default;
    Attach attach(const std::filesystem::path& file);
    bool load();
    bool createSchema();
    bool execute(const char* sql);
    bool writeAccount();
    bool writeScore(const std::string& id, std::int64_t score);
    bool writeProgress(const std::string& id, double percent);
    void writeFailed(const char* what);

    sqlite3* db = nullptr;
    bool account = false;
    std::map<std::string, std::int64_t, std::less<>> scores;
    std::map<std::string, double, std::less<>> achievements;
    bool failureLogged = false;
};

} // namespace rr
