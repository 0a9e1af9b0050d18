/*
 * Keeps callbacks together with a weak token of their owner's life, so an owner may die without
 * calling forget(). Entries of dead owners are skipped when triggered and swept out as the list is
 * used.
 */
#include "platform/input/FocusPause.h"

#include <algorithm>

namespace rr {

void FocusPause::listen(const Trackable& owner, Listener listener) {
    std::erase_if(entries, [](const Entry& e) { return e.life.expired(); });
    // Adds without replacing, so an owner that listens twice is called twice. The id, unlike a
    // position in the list, stays valid when entries are removed.
    entries.push_back({&owner, owner.lifeToken(), std::move(listener), ++nextId});
}

void FocusPause::forget(const Trackable& owner) {
    std::erase_if(entries, [&](const Entry& e) { return e.owner == &owner || e.life.expired(); });
}

void FocusPause::trigger(Reason reason) {
    // Taking the ids beforehand leaves out listeners added during the calls.
    std::vector<int> due;
    for (const Entry& e : entries)
        due.push_back(e.id);
    for (int id : due) {
        // Found again each time: an earlier listener may have changed the list.
        auto it = std::find_if(entries.begin(), entries.end(),
                               [id](const Entry& e) { return e.id == id; });
        if (it == entries.end() || it->life.expired())
            continue;
        // Called through a copy, because a listener that forgets its own owner, or adds one and
        // makes the vector grow, would destroy the function while it runs.
        Listener call = it->listener;
        call(reason);
    }
    std::erase_if(entries, [](const Entry& e) { return e.life.expired(); });
}

std::size_t FocusPause::listeners() const {
    return static_cast<std::size_t>(std::count_if(
        entries.begin(), entries.end(), [](const Entry& e) { return !e.life.expired(); }));
}

} // namespace rr
