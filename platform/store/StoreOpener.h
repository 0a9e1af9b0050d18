#pragma once

#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreSchema.h"
#include "platform/store/StoreState.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace rr {

// Opening a store file, as a state machine: make its folder; refuse a path that is no file;
// take the locks (or give up, AlreadyRunning, to another copy); set a foreign journal aside;
// open and check the database; when the folder or disk refuses writes, read the file without
// writing and run from memory with its rows; when the file is damaged, move it aside (only
// while holding the lock) and start a new one; otherwise run from memory with nothing, saying
// why in the player's words.
class StoreOpener {
  public:
    struct Opened {
        std::unique_ptr<StoreState> state; // null only for AlreadyRunning
        KeyValueStore::OpenStatus status = KeyValueStore::OpenStatus::Failed;
        std::filesystem::path movedAsideTo; // set for Recovered
    };

    StoreOpener(const std::filesystem::path& file, KeyValueStore::OpenOptions options);
    Opened run();

  private:
    using Attempt = StoreSchema::Attempt;
    using Outcome = StoreSchema::Outcome;

    // why for the log, plain for the player's notice.
    Opened memoryOnly(std::string_view why, std::string plain);
    Opened done(KeyValueStore::OpenStatus status);
    // False when another copy holds the store.
    bool lock();
    bool lockOnFile();
    Attempt openDatabase(bool immutable);
    Attempt openChecked(bool immutable);
    Attempt fail(Attempt attempt);
    bool unwritableFolderWithEmptyWal() const;
    Opened readWithoutWriting(const std::string& why);
    Opened recover(const Attempt& damaged);
    Opened settle(const Attempt& attempt);

    std::filesystem::path requested; // as the caller named it, for log lines
    KeyValueStore::OpenOptions options;
    std::unique_ptr<StoreState> state = std::make_unique<StoreState>();
    std::filesystem::path movedAsideTo;
};

} // namespace rr
