/*
 * Holds scene builders in registration order, so an entry's index is its build position; lookup by
 * name is a linear scan.
 */
#include "platform/runtime/SceneCatalogue.h"

namespace rr {

void SceneCatalogue::add(std::string name, Builder build) {
    entries.push_back({std::move(name), std::move(build)});
}

const SceneCatalogue::Entry* SceneCatalogue::find(std::string_view name) const {
    const int position = positionOf(name);
    return position < 0 ? nullptr : &entries[static_cast<std::size_t>(position)];
}

const SceneCatalogue::Entry* SceneCatalogue::at(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= entries.size())
        return nullptr;
    return &entries[static_cast<std::size_t>(position)];
}

// With duplicate names the earliest registration wins; a later one can be reached only by its
// position through at.
int SceneCatalogue::positionOf(std::string_view name) const {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace rr
