#include "platform/store/KeyValueStore.h"

#include "platform/store/StoreOpener.h"
#include "platform/store/StoreState.h"

#include <cmath>
#include <limits>

// The store in its parts: StoreOpener opens a file (locks in LockFile, the tables in
// StoreSchema, the files on disk in StoreFiles), StoreState holds what an open store has and
// commits it, WalJournal keeps the journal between scenes, CommitLog tells of each commit.

namespace rr {

namespace {

using Type = KeyValueStore::Type;

std::int32_t ceilToInt(float value) {
    if (std::isnan(value))
        return 0;
    const double up = std::ceil(static_cast<double>(value));
    if (up >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (up <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(up);
}

} // namespace

KeyValueStore::KeyValueStore(std::unique_ptr<StoreState> state) : state(std::move(state)) {}

KeyValueStore::~KeyValueStore() {
    // The game commits at the end of every frame, so this is the last frame's writes at quit (or
    // whatever a failing disk still holds back; a last attempt costs nothing).
    if (state && state->db)
        state->commit();
}

std::unique_ptr<KeyValueStore> KeyValueStore::inMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::make_unique<StoreState>()));
}

KeyValueStore::OpenResult KeyValueStore::open(const std::filesystem::path& file) {
    return open(file, OpenOptions{});
}

KeyValueStore::OpenResult KeyValueStore::open(const std::filesystem::path& file,
                                              const OpenOptions& options) {
    StoreOpener::Opened opened = StoreOpener(file, options).run();
    OpenResult result;
    if (opened.state)
        result.store.reset(new KeyValueStore(std::move(opened.state)));
    result.status = opened.status;
    result.movedAsideTo = std::move(opened.movedAsideTo);
    return result;
}

std::int32_t KeyValueStore::getInt(std::string_view key) const {
    const StoreEntry* entry = state->find(key);
    if (!entry)
        return 0;
    switch (entry->type) {
    case Type::Int:
        return entry->intValue;
    case Type::Float:
        return ceilToInt(entry->floatValue);
    case Type::Text:
        state->mismatch(key, "getInt", entry->type, "0");
        break;
    }
    return 0;
}

float KeyValueStore::getFloat(std::string_view key) const {
    const StoreEntry* entry = state->find(key);
    if (!entry)
        return 0.0f;
    if (entry->type == Type::Float)
        return entry->floatValue;
    state->mismatch(key, "getFloat", entry->type, "0.0");
    return 0.0f;
}

std::string KeyValueStore::getText(std::string_view key) const {
    const StoreEntry* entry = state->find(key);
    if (!entry)
        return {};
    if (entry->type == Type::Text)
        return entry->text;
    state->mismatch(key, "getText", entry->type, "the empty text");
    return {};
}

bool KeyValueStore::hasKey(std::string_view key) const {
    return state->find(key) != nullptr;
}

bool KeyValueStore::typeOf(std::string_view key, Type& out) const {
    const StoreEntry* entry = state->find(key);
    if (!entry)
        return false;
    out = entry->type;
    return true;
}

void KeyValueStore::setInt(std::string_view key, std::int32_t value) {
    state->write(key, Type::Int, value, 0.0f, {});
}

void KeyValueStore::setFloat(std::string_view key, float value) {
    state->write(key, Type::Float, 0, value, {});
}

void KeyValueStore::setText(std::string_view key, std::string_view value) {
    state->write(key, Type::Text, 0, 0.0f, value);
}

bool KeyValueStore::commit() {
    return state->db ? state->commit() : true;
}

void KeyValueStore::checkpoint() {
    // A read-only store has nothing of its own to fold back, and SQLite would refuse.
    if (!state->db || sqlite3_db_readonly(state->db, "main") == 1)
        return;
    state->journal.checkpoint();
}

std::size_t KeyValueStore::pendingWrites() const {
    return state->queue.size();
}

std::size_t KeyValueStore::size() const {
    return state->values.size();
}

const std::filesystem::path& KeyValueStore::path() const {
    return state->file;
}

const std::string& KeyValueStore::savingProblem() const {
    return state->problem;
}

const std::string& KeyValueStore::openNote() const {
    return state->note;
}

const char* KeyValueStore::typeName(Type type) {
    switch (type) {
    case Type::Int:
        return "an int";
    case Type::Float:
        return "a float";
    case Type::Text:
        return "a text";
    }
    return "a value";
}

} // namespace rr
