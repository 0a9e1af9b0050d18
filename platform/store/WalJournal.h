#pragma once

#include <sqlite3.h>

#include <filesystem>

namespace rr {

// The store's write-ahead log between scenes: kept at a size of its own so that a frame's commit
// overwrites blocks already on disk, folded back into the main file at scene loads, started over
// with a stamp that binds it to the file (see JournalBinding), and marked empty at close.
//
// This class depends on SQLite's WAL file format, not only on its API: it reaches the -wal file
// through SQLite's own handle, writes zeros past its end, zeroes its 32-byte header at close and
// reads its magic number (0x377f0682 or 0x377f0683). A SQLite that changed that format would
// need this class changed with it.
class WalJournal {
  public:
    // The size the WAL keeps from one scene to the next and from one run to the next.
    static constexpr sqlite3_int64 kBytes = 4 * 1024 * 1024;

    // From now on the journal is db's, a connection on file; detach() ends that.
    void attach(sqlite3* db, const std::filesystem::path& file);
    // Right after open, on a writable WAL store: the WAL keeps its size where the disk has room.
    void keepSizedIfRoom();
    // The journal's work between two scenes: fold the WAL back, size it, and start it over.
    void checkpoint();
    // On a full disk: fold the WAL back and cut it to nothing, so that a commit can try again.
    bool makeRoom();
    // Inside a commit's open transaction: binds a new WAL generation to the file when this
    // commit may start one. Returns SQLite's code.
    int stampIfDue();
    // A commit landed: the WAL holds it and its generation is stamped.
    void committed();
    // Before the connection closes: everything goes into the main file and the WAL is marked
    // empty while it keeps its size. Then the journal is no longer attached.
    void detach();

    // Whether db's WAL holds no valid header (missing, short, or marked empty at close).
    static bool holdsNoFrames(sqlite3* db);

  private:
    void stopSizing();

    sqlite3* db = nullptr;
    std::filesystem::path file;
    bool checkpointFailing = false;
    // A writable WAL store, whose WAL is kept at its size (see kBytes).
    bool sized = false;
    // Something may sit in the WAL that the main file lacks: a commit since the last
    // checkpoint, or at open whatever an earlier run left.
    bool holdsCommits = true;
    // The next commit may start a new WAL generation, so it binds it to the file.
    bool stampPending = true;
};

} // namespace rr
