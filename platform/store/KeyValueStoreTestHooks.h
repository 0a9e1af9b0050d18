#pragma once

// Test-only switches of KeyValueStore. The game never calls these.
namespace rr::store_test_hooks {

// While set, KeyValueStore::open() opens the SQLite file with SQLITE_OPEN_READONLY instead of
// read-write. That is the connection SQLite gives a program on a read-only file or medium: the
// rows load, and every write is refused by SQLite with SQLITE_READONLY. The tests run as root,
// where permission bits stop no write, so this is how they reach the read-only path for real.
void setOpenReadOnly(bool readOnly);

} // namespace rr::store_test_hooks
