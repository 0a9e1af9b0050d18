#pragma once

#include <cstdint>
#include <filesystem>

namespace rr {

// Ties a store's WAL to the state of the database file it was made on, so that a WAL left by a
// crash is never laid over another file put in that file's place (a backup copied back, a
// store from another machine).
//
// Two fields of the database header carry it: the application id is a random identity that
// the first commit of every WAL generation sets anew, and that same commit sets the user version
// to the identity the file held when the generation began. A WAL therefore starts with a copy of
// page 1 naming the file state it builds on. At open, a WAL whose first commit names another
// state than the file's, and none of whose later identities the file has reached by a partial
// checkpoint, belongs to another file. A WAL whose first commit does not carry page 1 was made
// before this binding existed and is trusted, as it always was.
class JournalBinding {
  public:
    // Whether the WAL may be replayed over the database file: true when there is nothing to
    // replay, when it cannot tell, and when the WAL is the file's own.
    static bool belongsTo(const std::filesystem::path& database, const std::filesystem::path& wal);
    // A fresh identity for the next WAL generation: never 0, which a store made before the
    // binding holds.
    static std::int32_t newIdentity();
};

} // namespace rr
