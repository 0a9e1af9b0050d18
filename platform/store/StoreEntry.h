#pragma once

#include "platform/store/KeyValueStore.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace rr {

// One key's value in the store's in-memory copy.
struct StoreEntry {
    KeyValueStore::Type type = KeyValueStore::Type::Int;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string text;
    bool queued = false; // written since the last commit that landed

    // Whether the entry holds exactly this value: floats compare by their bits, so that -0.0
    // replaces 0.0 and a NaN equals itself.
    bool holds(KeyValueStore::Type type, std::int32_t i, float f, std::string_view text) const;

    // Look-ups by string_view, without making a std::string per read.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
};

using StoreEntries =
    std::unordered_map<std::string, StoreEntry, StoreEntry::KeyHash, std::equal_to<>>;
using StoreKeySet = std::unordered_set<std::string, StoreEntry::KeyHash, std::equal_to<>>;

} // namespace rr
