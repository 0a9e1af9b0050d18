#pragma once

#include "platform/store/KeyValueStore.h"
#include "shell/StoreKey.h"

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace rr {

class Runtime;

// The game's saved progress: every script reads and writes its keys through this.
// It forwards to the KeyValueStore, which keeps the values in memory and commits each frame's
// writes together at the end of the frame; scripts never save.
//
// Reading a key that was never written gives 0, 0.0 or the empty text: the missing-key value of
// the key's type, never the first-run default of the catalogue. Those defaults are written by
// the scene that owns each group of keys, behind a hasKey test.
//
// Reading with the getter of another type:
//  - getInt on a key that holds a float gives the float rounded up to a whole number: 0.0 reads
//    0, 0.3 reads 1, 1.0 reads 1. So the "Sound" and "Music" volumes, which are floats from 0 to
//    1, read 0 with the integer getter when muted and 1 at any other volume.
//  - every other mismatch (getFloat on an int, getText on a number, getInt or getFloat on a
//    text) reads as the missing-key value of the getter (0, 0.0, "") and logs one line.
// Reading never changes what is stored: "Sound" stays a float after the race has read it.
//
// Each catalogue key keeps the type the catalogue gives it: a write of another type to a
// catalogue key is refused and logged once per key. Keys that are not in the catalogue are
// passed through as written.
class ProgressStore {
  public:
    using Type = KeyValueStore::Type;

    using Family = KeyFamily;
    using KeyInfo = rr::KeyInfo;

    explicit ProgressStore(KeyValueStore& store) : kv(store) {}
    // One per run, so that what it has logged once stays logged once.
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // The run's one ProgressStore: the one the program provides beside the runtime's store. A
    // runtime given only a KeyValueStore (a test's) gets one made over it and kept for the run;
    // one given no store at all gets a store in memory, with one error line, so that a broken
    // set-up still plays and saves nothing.
    static ProgressStore& of(Runtime& runtime);

    // Coins, score and stars read as 0 where the store holds a negative count (an edited
    // store), with one warning line; no screen can spend or show what the player never had.
    std::int32_t getInt(const StoreKey& key) const;
    float getFloat(const StoreKey& key) const { return kv.getFloat(key.name()); }
    std::string getText(const StoreKey& key) const { return kv.getText(key.name()); }
    bool hasKey(const StoreKey& key) const { return kv.hasKey(key.name()); }

    void setInt(const StoreKey& key, std::int32_t value);
    void setFloat(const StoreKey& key, float value);
    void setText(const StoreKey& key, std::string_view value);

    // key := key + delta, held at the 32-bit signed range instead of wrapping, so coins, score
    // and stars never turn negative by overflow. A missing key counts as 0. Refused (one log
    // line) when the key holds, or the catalogue types it as, something other than an int.
    void addInt(const StoreKey& key, std::int64_t delta);

    // "speed" + 3 -> "speed3", for tools and tests that spell keys; game code builds them
    // from the catalogue's families (keys::speed(3)).
    static std::string perCar(std::string_view prefix, int car);
    // "speedCount" + 3 -> "speedCount33".
    static std::string perCarCount(std::string_view prefix, int car);

    // The catalogue row of a key: a fixed key, or a family key with a car index in the family's
    // range written canonically ("speed3", "speedCount33", "UnlockVehical10"). Null for keys that
    // are not in the catalogue ("speed03", "speedCount3", "UnlockVehical0", "speed10").
    static const KeyInfo* find(std::string_view key);
    // The car index that a family key names, or -1 for fixed keys and keys not in the catalogue.
    static int carOf(std::string_view key);
    // Every row: fixed keys first, then the families, in the order of the key catalogue.
    static std::span<const KeyInfo> catalogue();

    KeyValueStore& store() { return kv; }

  private:
    bool accepts(std::string_view key, Type type);

    KeyValueStore& kv;
    std::set<std::string, std::less<>> refusedKeys; // refusals already logged
    // Counters already logged as read below 0; a read is const, its log memory is not.
    mutable std::set<std::string, std::less<>> belowZeroKeys;
};

} // namespace rr
