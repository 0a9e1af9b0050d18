#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rr {

// What the play-games console knows of this game: the leaderboard and the achievements, each
// with its id and the name its screens show. The achievements keep the game's order, so the
// n-th entry is achievement number n + 1.
struct PlayGamesCatalogue {
    struct Entry {
        std::string id;
        std::string name;
    };

    Entry leaderboard;
    std::vector<Entry> achievements;

    // The achievement with this id, or null.
    const Entry* achievement(std::string_view id) const {
        for (const Entry& entry : achievements)
            if (entry.id == id)
                return &entry;
        return nullptr;
    }
};

} // namespace rr
