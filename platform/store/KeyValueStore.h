#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace rr {

struct StoreState;

// The persisted key/value store: case-sensitive text keys holding a 32-bit integer, a 32-bit
// float or a text. Reads are served from an in-memory copy loaded at open, so a per-frame read
// is a hash look-up; every write updates that copy at once and is queued. commit() writes the
// queued writes of the frame in one SQLite transaction (WAL journal, synchronous=FULL), so what a
// frame wrote is on disk when the frame ends, one fsync serves the whole frame, and a group of
// writes (coins taken, car unlocked) lands whole or not at all.
//
// Reads across types:
//  - getInt on a key holding a float returns the float rounded up to a whole number
//    (0.0 -> 0, 0.3 -> 1, 1.0 -> 1): the volume keys are floats that some screens read as
//    "muted or not" with the integer getter.
//  - any other mismatch (getFloat on an int, getText on a number, a number getter on a text)
//    reads as the missing-key value (0, 0.0, "") and writes one log line.
// No operation fails as seen by the caller. A write that cannot reach the disk (full, read-only)
// stays in memory for this run, is retried at the next commit, and is logged once.
class KeyValueStore {
  public:
    enum class Type { Int, Float, Text };

    enum class OpenStatus {
        Opened,         // existing store opened
        Created,        // no file was there; a new one was made
        Recovered,      // the old file was damaged; it was renamed aside and a new one made
        AlreadyRunning, // another copy of the game holds this store; nothing was touched
        Failed,         // could not open or create anything on disk; running from memory only
    };

    struct OpenResult {
        std::unique_ptr<KeyValueStore> store; // null only for AlreadyRunning
        OpenStatus status = OpenStatus::Failed;
        std::filesystem::path movedAsideTo; // set for Recovered
    };

    struct OpenOptions {
        // Opens the SQLite file read-only: the connection SQLite gives a program on a read-only
        // file or medium, where the rows load and every write is refused with SQLITE_READONLY.
        // Tests run as root, where permission bits stop no write, so this is how they reach
        // that path for real.
        bool readOnly = false;
    };

    // Opens (or creates) the store file. Holds an exclusive lock beside the file for the life of
    // the object, so a second copy of the game on the same file gets AlreadyRunning.
    static OpenResult open(const std::filesystem::path& file);
    static OpenResult open(const std::filesystem::path& file, const OpenOptions& options);
    // A store that lives in memory only (tests, or when the disk gave out).
    static std::unique_ptr<KeyValueStore> inMemory();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    std::int32_t getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getText(std::string_view key) const;
    bool hasKey(std::string_view key) const;
    // The type a key holds, if any.
    bool typeOf(std::string_view key, Type& out) const;
    // "an int", "a float", "a text": for log lines.
    static const char* typeName(Type type);

    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setText(std::string_view key, std::string_view value);

    // Writes everything set since the last commit in one transaction. Returns true when the
    // disk has it (or there was nothing to write).
    bool commit();
    // Folds the WAL back into the main file; run at scene loads, never mid-race.
    void checkpoint();
    std::size_t pendingWrites() const;
    std::size_t size() const;
    const std::filesystem::path& path() const;
    // Why progress is not reaching the disk now, in the player's words ("the disk is full",
    // "the folder /x is read-only"), or empty while it is.
    const std::string& savingProblem() const;
    // What happened at open that the player should hear of though saving works ("the progress
    // store was damaged; it was kept aside as ..."), or empty.
    const std::string& openNote() const;

  private:
    explicit KeyValueStore(std::unique_ptr<StoreState> state);
    std::unique_ptr<StoreState> state;
};

} // namespace rr
