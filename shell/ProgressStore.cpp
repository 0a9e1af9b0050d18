#include "shell/ProgressStore.h"

#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <limits>

namespace rr {

namespace {

// What ProgressStore::of keeps in a runtime that was given no ProgressStore of its own.
struct MadeForRun {
    std::unique_ptr<KeyValueStore> memory; // only when the runtime has no store at all
    std::unique_ptr<ProgressStore> view;
};

} // namespace

ProgressStore& ProgressStore::of(Runtime& runtime) {
    KeyValueStore* kv = runtime.service<KeyValueStore>();
    if (ProgressStore* provided = runtime.service<ProgressStore>();
        provided && (!kv || &provided->store() == kv))
        return *provided;
    MadeForRun& made = runtime.ownedSlot<MadeForRun>([] { return std::make_shared<MadeForRun>(); });
    if (!kv) {
        if (!made.memory) {
            Log::error("no progress store; nothing of this run is saved");
            made.memory = KeyValueStore::inMemory();
        }
        kv = made.memory.get();
    }
    // A test may hand the runtime another store between two calls: the view follows it.
    if (!made.view || &made.view->store() != kv)
        made.view = std::make_unique<ProgressStore>(*kv);
    return *made.view;
}

const ProgressStore::KeyInfo* ProgressStore::find(std::string_view key) {
    return keys::lookup::find(key).info;
}

int ProgressStore::carOf(std::string_view key) {
    return keys::lookup::find(key).car;
}

std::span<const ProgressStore::KeyInfo> ProgressStore::catalogue() {
    return keys::catalogue;
}

// The index is not checked here or in perCarCount. perCar("speed", 10) gives "speed10", a key
// without a catalogue row, so accepts lets a write to it through with any type.
std::string ProgressStore::perCar(std::string_view prefix, int car) {
    std::string key(prefix);
    key += std::to_string(car);
    return key;
}

// The whole index is repeated, not its digits: car 10 would give "1010", which is the form that
// matchCar splits in half.
std::string ProgressStore::perCarCount(std::string_view prefix, int car) {
    const std::string index = std::to_string(car);
    std::string key(prefix);
    key += index;
    key += index;
    return key;
}

bool ProgressStore::accepts(std::string_view key, Type type) {
    const KeyInfo* info = find(key);
    if (!info || info->type == type)
        return true;
    // Logged once per key: a script that gets it wrong would otherwise say so every frame.
    if (refusedKeys.emplace(key).second)
        Log::warn("progress: refused to write ", KeyValueStore::typeName(type), " to \"", key,
                  "\", which the catalogue keeps as ", KeyValueStore::typeName(info->type));
    return false;
}

void ProgressStore::setInt(const StoreKey& key, std::int32_t value) {
    if (accepts(key.name(), Type::Int))
        kv.setInt(key.name(), value);
}

void ProgressStore::setFloat(const StoreKey& key, float value) {
    if (accepts(key.name(), Type::Float))
        kv.setFloat(key.name(), value);
}

void ProgressStore::setText(const StoreKey& key, std::string_view value) {
    if (accepts(key.name(), Type::Text))
        kv.setText(key.name(), value);
}

std::int32_t ProgressStore::getInt(const StoreKey& storeKey) const {
    const std::string_view key = storeKey.name();
    const std::int32_t value = kv.getInt(key);
    if (value >= 0 ||
        (key != keys::earn.name && key != keys::Score.name && key != keys::TotalStars.name))
        return value;
    // Once per key and store: every screen reads the counters each time it opens.
    if (belowZeroKeys.emplace(key).second)
        Log::warn("progress: \"", key, "\" held ", value, ", below 0; it reads as 0");
    return 0;
}

void ProgressStore::addInt(const StoreKey& storeKey, std::int64_t delta) {
    const std::string_view key = storeKey.name();
    Type held = Type::Int;
    if (kv.typeOf(key, held) && held != Type::Int) {
        // Adding to a float or text would replace it with an int; the store keeps its type.
        if (refusedKeys.emplace(key).second)
            Log::warn("progress: refused to add to \"", key, "\", which holds ",
                      KeyValueStore::typeName(held));
        return;
    }
    if (!accepts(key, Type::Int))
        return;
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // Any delta beyond +-2^32 saturates anyway; clamping it first keeps the sum in range.
    const std::int64_t step = std::clamp<std::int64_t>(delta, 2 * lo, 2 * hi + 2);
    kv.setInt(key,
              static_cast<std::int32_t>(std::clamp<std::int64_t>(getInt(storeKey) + step, lo, hi)));
}

} // namespace rr
